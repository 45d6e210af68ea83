#pragma once

#include "tools/exerciser/ExerciserRun.h"

#include <filesystem>
#include <optional>

namespace exerciser {

// A run's outcome as a file, from the process that ran it to the one that asked: the fault (if any),
// the steps taken and the counts of what they came to.
bool writeRunReport(const std::filesystem::path& path, const RunResult& result);
// The steps are not in the report (the step log holds them); none when the file cannot be read.
std::optional<RunResult> readRunReport(const std::filesystem::path& path);

} // namespace exerciser
