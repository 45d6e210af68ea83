#pragma once

#include "tools/exerciser/ExerciserRun.h"

#include <cstdint>
#include <filesystem>
#include <sys/types.h>

namespace exerciser {

// A run in a process of its own (this program started again), so that a crash, an abort or a hang
// ends that run alone and is told as its fault: the child writes its steps to the log as it takes
// them and its outcome to the report.
class ChildRun {
public:
    // A run of the seed's steps, or (with a replayed log) of that log's steps.
    ChildRun(std::filesystem::path program, std::uint64_t seed, int steps, std::filesystem::path log,
             std::filesystem::path replay = {});
    ChildRun(ChildRun&&) = default;

    bool start();
    pid_t pid() const { return pid_; }
    // Once waitpid has told how the child ended: its outcome, a crash or hang being a fault.
    RunResult finished(int status) const;
    std::uint64_t seed() const { return seed_; }
    const std::filesystem::path& log() const { return log_; }

    // Starts it and waits for it.
    RunResult run();

private:
    std::filesystem::path program_;
    std::uint64_t seed_;
    int steps_;
    std::filesystem::path log_;
    std::filesystem::path replay_;
    std::filesystem::path report_;
    pid_t pid_ = -1;
};

// The child's side: the arguments after "--child" run here; answers the process's exit status.
int runAsChild(int argc, char** argv);

} // namespace exerciser
