// quorvane-exerciser: random walks through the application, each seed in a process of its own.
//   quorvane-exerciser [--seeds N] [--first-seed S] [--steps M] [--minutes T] [--jobs J] [--out DIR] [--no-shrink]
//   quorvane-exerciser --replay FILE [--out DIR] [--no-shrink]
// Runs the seeds (or the replayed step log) and prints what the steps came to and the faults by kind;
// the first failing seed of each kind is shrunk to the shortest sequence that still fails, written
// beside its log as a file that --replay takes.
#include "platform/core/CommandLine.h"
#include "tools/exerciser/ChildRun.h"
#include "tools/exerciser/Shrinker.h"
#include "tools/exerciser/StepLog.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using namespace exerciser;

// Budget handed to shrinkSteps for each fault kind. Every try replays the candidate steps in a
// child process, so this caps the extra runs at 60 per kind.
constexpr int kMostShrinkTries = 60;

// The settings a campaign runs with. The defaults match the figures the help text gives in
// brackets.
struct Arguments {
    int seeds = 10;
    std::uint64_t firstSeed = 1;
    int steps = 500;
    double minutes = 0; // 0: no limit
    int jobs = 1;
    // The default output folder lies under the system's temporary directory, and Campaign::run
    // creates it if it is missing.
    std::filesystem::path out = std::filesystem::temp_directory_path() / "quorvane-exerciser";
    // Empty means the seeds are walked. Any path switches run() to replaying that one step log.
    std::filesystem::path replay;
    bool shrink = true;
};

// A count or a number of minutes, whole and positive (or, for the minutes, fractional).
template <class Number> core::CommandLine::TakeValue positive(Number& into) {
    // Every value is read as a double, whatever the target type. It must use up the whole text and
    // be above zero, which also refuses NaN. For an integer target the value is truncated and
    // accepted only if nothing was lost: "1e3" gives 1000 and passes, while "2.5" gives 2, which
    // differs from 2.5, so it is refused. A floating target takes any positive value. The lambda
    // holds a reference to the target, so the target must outlive the parsing.
    return [&into](const std::string& value) {
        try {
            std::size_t used = 0;
            const double number = std::stod(value, &used);
            if (used != value.size() || !(number > 0))
                return false;
            into = static_cast<Number>(number);
            return static_cast<double>(into) == number || std::is_floating_point_v<Number>;
        } catch (const std::exception&) {
            return false;
        }
    };
}

// Gives the filled Arguments, or the status CommandLine::parse returned when it returned one. main
// passes that status on as the exit code instead of running.
std::variant<Arguments, int> parse(int argc, char** argv) {
    Arguments arguments;
    core::CommandLine line("quorvane-exerciser",
                           "Walks the application at random, each seed in a process of its own, and prints what the\n"
                           "steps came to and the faults found by kind; the first failing seed of each kind is shrunk\n"
                           "to the shortest sequence of steps that still fails.");
    line.option("seeds", "N", "how many seeds to run (10)", positive(arguments.seeds));
    line.option("first-seed", "S", "the first seed (1)", positive(arguments.firstSeed));
    line.option("steps", "M", "steps per seed (500)", positive(arguments.steps));
    line.option("minutes", "T", "start no seed after this long", positive(arguments.minutes));
    line.option("jobs", "J", "seeds run at once (1)", positive(arguments.jobs));
    // Returning false for an empty value refuses an empty folder name.
    line.option("out", "DIR", "where the step logs, reports and pictures go", [&](const std::string& value) {
        arguments.out = value;
        return !value.empty();
    });
    line.option("replay", "FILE", "runs the steps of a step log instead of seeds", [&](const std::string& value) {
        arguments.replay = value;
        return !value.empty();
    });
    line.flag("no-shrink", "leaves failing runs as they are", [&] { arguments.shrink = false; });
    if (const auto status = line.parse(argc, argv))
        return *status;
    return arguments;
}

// One faulty run as account records it. result.fault is always set here, and shrinkFirstOfEachKind
// and printSummary dereference it without checking.
struct Failure {
    std::uint64_t seed;
    std::filesystem::path log;
    RunResult result;
};

// Runs every seed or one replay, tallies what each run came to, then shrinks and reports. runs_,
// events_ and failures_ fill up as account is called and are read only after all runs end.
class Campaign {
public:
    Campaign(Arguments arguments, std::filesystem::path program)
        : arguments_(std::move(arguments)), program_(std::move(program)) {}

    // The output folder is made first because every child writes its log there. Shrinking waits
    // until all runs are accounted, so the first failure of each kind is known. The exit status is
    // 1 when any run faulted.
    int run() {
        std::filesystem::create_directories(arguments_.out);
        if (!arguments_.replay.empty())
            replay();
        else
            runSeeds();
        shrinkFirstOfEachKind();
        printSummary();
        return failures_.empty() ? 0 : 1;
    }

private:
    // Replays one step log in a single child, on the seed recorded in the log. A log that cannot
    // be read is reported and leaves nothing accounted.
    void replay() {
        const auto logged = readStepLog(arguments_.replay);
        if (!logged) {
            std::cerr << "cannot read the step log " << arguments_.replay << "\n";
            return;
        }
        // A step count of 0 together with the log path has the child take its steps from the log.
        // The child's own log goes to replay.log in the output folder.
        ChildRun child(program_, logged->seed, 0, arguments_.out / "replay.log", arguments_.replay);
        account(child.seed(), child.log(), child.run());
    }

    void runSeeds() {
        const auto began = std::chrono::steady_clock::now();
        // Counts only when a limit was given: with --minutes 0.5, no seed starts once more than 30
        // seconds have passed.
        const auto outOfTime = [&] {
            return arguments_.minutes > 0 &&
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >
                       arguments_.minutes * 60;
        };
        std::map<pid_t, ChildRun> running;
        std::uint64_t next = arguments_.firstSeed;
        // One past the last seed: --first-seed 5 --seeds 3 walks seeds 5, 6 and 7.
        const std::uint64_t end = arguments_.firstSeed + static_cast<std::uint64_t>(arguments_.seeds);
        // Goes on while seeds remain or children are still running, so every started child is
        // waited for.
        while (next < end || !running.empty()) {
            while (next < end && static_cast<int>(running.size()) < arguments_.jobs && !outOfTime()) {
                ChildRun child(program_, next, arguments_.steps,
                               arguments_.out / ("seed-" + std::to_string(next) + ".log"));
                // The seed advances before the start is tried, so a child that cannot start is
                // recorded once and never retried.
                ++next;
                if (child.start())
                    running.emplace(child.pid(), std::move(child));
                else
                    account(child.seed(), child.log(),
                            RunResult{{}, Fault{"start", "the program could not be started"}, {}});
            }
            // Once time is up the remaining seeds are dropped, but the children already running
            // are still collected.
            if (outOfTime())
                next = end;
            // With nothing left running there is no child to wait for, so the loop ends here
            // instead of blocking in waitpid.
            if (running.empty())
                break;
            int status = 0;
            // Waits for whichever child ends first. A pid not in the map, or -1 from a failed
            // wait, is ignored and the loop goes round again.
            const pid_t ended = waitpid(-1, &status, 0);
            const auto found = running.find(ended);
            if (found == running.end())
                continue;
            account(found->second.seed(), found->second.log(), found->second.finished(status));
            // Erased only after accounting, since the entry is read up to that point.
            running.erase(found);
        }
    }

    // Adds one run and the run's event counts to the campaign totals, prints one line for it, and
    // keeps it as a Failure only when it faulted.
    void account(std::uint64_t seed, const std::filesystem::path& log, RunResult result) {
        ++runs_;
        for (const auto& [event, count] : result.events)
            events_[event] += count;
        std::cout << "seed " << seed << ": " << result.steps.size() << " steps, ";
        if (!result.fault) {
            std::cout << "no fault\n" << std::flush;
            return;
        }
        std::cout << "fault " << result.fault->kind << ": " << result.fault->detail << " (" << log.string() << ")\n"
                  << std::flush;
        failures_.push_back({seed, log, std::move(result)});
    }

    void shrinkFirstOfEachKind() {
        if (!arguments_.shrink)
            return;
        // emplace leaves an existing entry alone, so each kind keeps the first failure accounted.
        // With several jobs that is the first to finish, not the lowest seed. The pointers stay
        // valid because failures_ does not change while shrinking.
        std::map<std::string, const Failure*> first;
        for (const Failure& failure : failures_)
            first.emplace(failure.result.fault->kind, &failure);
        for (const auto& [kind, failure] : first) {
            // Every try of every kind overwrites these two files.
            const std::filesystem::path trial = arguments_.out / "shrink-trial.log";
            const std::filesystem::path taken = arguments_.out / "shrink-taken.log";
            // A candidate counts as still failing only when its replay on the same seed faults
            // with the same kind; a different fault does not count.
            const auto stillFails = [&, kind = kind, seed = failure->seed](const std::vector<Step>& steps) {
                writeStepLog(trial, {seed, steps});
                const RunResult result = ChildRun(program_, seed, 0, taken, trial).run();
                return result.fault && result.fault->kind == kind;
            };
            const auto shrunk = shrinkSteps(failure->result.steps, stillFails, kMostShrinkTries);
            std::filesystem::path shrunkLog = failure->log;
            // seed-7.log becomes seed-7.shrunk.log beside it.
            shrunkLog.replace_extension(".shrunk.log");
            // Written even when no shorter sequence was found.
            writeStepLog(shrunkLog, {failure->seed, shrunk});
            std::cout << "shrunk " << kind << " of seed " << failure->seed << " from "
                      << failure->result.steps.size() << " to " << shrunk.size() << " steps: " << shrunkLog.string()
                      << "\n";
            for (const Step& step : shrunk)
                std::cout << "    " << lineOf(step) << "\n";
        }
    }

    // Events and fault kinds come out in name order, as the maps sort them. The seeds of a kind
    // are listed in the order their runs were accounted.
    void printSummary() const {
        std::cout << "\n" << runs_ << " runs\nevents by kind:\n";
        for (const auto& [event, count] : events_)
            std::cout << "  " << count << "\t" << event << "\n";
        std::map<std::string, std::vector<std::uint64_t>> faults;
        for (const Failure& failure : failures_)
            faults[failure.result.fault->kind].push_back(failure.seed);
        std::cout << "faults by kind:" << (faults.empty() ? " none" : "") << "\n";
        for (const auto& [kind, seeds] : faults) {
            std::cout << "  " << seeds.size() << "\t" << kind << "\tseeds";
            for (const std::uint64_t seed : seeds)
                std::cout << " " << seed;
            std::cout << "\n";
        }
    }

    Arguments arguments_;
    std::filesystem::path program_;
    // Every run accounted, faulty or not; shrink tries are not counted.
    int runs_ = 0;
    // Event name mapped to its total count over all runs.
    std::map<std::string, int> events_;
    // Faulty runs in the order they were accounted.
    std::vector<Failure> failures_;
};

} // namespace

// A process started with --child as its first argument is a seed's child. It goes straight to
// runAsChild, before the campaign's options are parsed.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runAsChild(argc, argv);
    auto parsed = parse(argc, argv);
    // A status from parse ends the program at once with that code.
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    // The running program's own file, so that every seed runs the same program even while a build
    // replaces the one at its path.
    return Campaign(std::get<Arguments>(std::move(parsed)), "/proc/self/exe").run();
}
