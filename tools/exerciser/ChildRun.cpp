/*
 * Runs the exerciser in a child process and turns the way it ended into a RunResult. The parent
 * spawns this same program with --child and the run's arguments. The child parses them in
 * runAsChild, arms an alarm, runs and writes its report. finished then merges the report, the step
 * log and the wait status, so a child that dies without writing a report still gives its steps and
 * a fault.
 */
#include "tools/exerciser/ChildRun.h"

#include "tools/exerciser/RunReport.h"
#include "tools/exerciser/StepLog.h"

#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace exerciser {

namespace {

// A run of a few hundred steps takes a minute or two in a debug build; one that takes this long hangs.
constexpr unsigned kLongestRunSeconds = 1200;

} // namespace

ChildRun::ChildRun(std::filesystem::path program, std::uint64_t seed, int steps, std::filesystem::path log,
                   std::filesystem::path replay)
    : program_(std::move(program)), seed_(seed), steps_(steps), log_(std::move(log)), replay_(std::move(replay)),
      report_(log_.string() + ".report") {}

bool ChildRun::start() {
    // Clears the previous report so that an old outcome is not read back for a child that dies
    // before writing its own.
    std::filesystem::remove(report_);
    std::vector<std::string> arguments{program_.string(), "--child",       "--seed",   std::to_string(seed_),
                                       "--steps",         std::to_string(steps_), "--log", log_.string(),
                                       "--report",        report_.string()};
    if (!replay_.empty()) {
        arguments.push_back("--replay");
        arguments.push_back(replay_.string());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // pid_ is kept for waitpid; posix_spawn uses the path as given, without searching PATH.
    return posix_spawn(&pid_, program_.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

RunResult ChildRun::finished(int status) const {
    RunResult result = readRunReport(report_).value_or(RunResult{});
    // The child logs each step before it takes it: the last is the one it ended on.
    if (auto logged = readStepLog(log_))
        result.steps = std::move(logged->steps);
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const std::string last = result.steps.empty() ? "none" : lineOf(result.steps.back());
        // SIGALRM comes from the child's own alarm, so it marks a hang; any other signal, such as
        // a segmentation fault, is a crash at the last logged step.
        result.fault = Fault{signal == SIGALRM ? "hang" : "crash",
                             std::string(strsignal(signal)) + " at the step " + last};
    } else if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !result.fault)) {
        result.fault = Fault{"crash", "exit status " + std::to_string(WEXITSTATUS(status))};
    }
    return result;
}

RunResult ChildRun::run() {
    if (!start())
        return RunResult{{}, Fault{"start", "the program could not be started again"}, {}};
    int status = 0;
    waitpid(pid_, &status, 0);
    return finished(status);
}

int runAsChild(int argc, char** argv) {
    RunOptions options;
    std::filesystem::path report;
    // Each flag takes the argument after it, so the loop stops one short of the end and a trailing
    // flag with no value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--seed")
            options.seed = std::stoull(argv[++i]);
        else if (flag == "--steps")
            options.steps = std::stoi(argv[++i]);
        else if (flag == "--log")
            options.log = argv[++i];
        else if (flag == "--report")
            report = argv[++i];
        else if (flag == "--replay") {
            const auto logged = readStepLog(argv[++i]);
            if (!logged)
                return 2;
            options.seed = logged->seed;
            options.replay = logged->steps;
        }
    }
    alarm(kLongestRunSeconds);
    const RunResult result = runExerciser(options);
    writeRunReport(report, result);
    return result.fault ? 1 : 0;
}

} // namespace exerciser
