#pragma once

#include "tools/exerciser/Step.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace exerciser {

// The steps of a run, as a file that replays it: a first line "# seed N", then a line per step
// (lineOf), each written and flushed before the step is taken, so that a run that dies leaves the
// step that killed it as the file's last line.
class StepLog {
public:
    // Nothing is written when the path is empty.
    StepLog(const std::filesystem::path& path, std::uint64_t seed);
    void add(const Step& step);

private:
    std::ofstream out_;
};

struct LoggedRun {
    std::uint64_t seed = 0;
    std::vector<Step> steps;
};

// The run the file holds; none when it cannot be read or a line is not a step.
std::optional<LoggedRun> readStepLog(const std::filesystem::path& path);
// The whole file at once (a shrunk run).
bool writeStepLog(const std::filesystem::path& path, const LoggedRun& run);

} // namespace exerciser
