// What the application keeps resident once a person has signed in and left it a minute on the home
// screen, polling: the program itself (quorvane, built beside the benchmark) started as a person
// starts it, `--stay-home 60`, which signs in as the demo account through its sign-in screen and then
// stays at home on the running clock. window:0 runs it headless; window:1 in its window, on the
// display the environment names (Xvfb, say) or else on SDL's dummy video driver. The simulated
// service (the library) answers it on loopback from the benchmark's process; what is read is the
// program's own process, from /proc, when it says it has been at home for the minute.
// Counters, in MiB: the resident size (VmRSS) against the goal, its anonymous part (the heap, stacks,
// pixels) and its part mapped from files (the program, its libraries, fonts), the proportional size
// (shared pages split among the processes that map them), the peak; the CPU the process spent in
// that minute at home (every thread, user and system) as a share of one core, and the pictures its
// window drew in it.
#include "simulator/SimulatedService.h"
#include "tools/benchsupport/LineReader.h"
#include "tools/benchsupport/RunFolders.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoalMiB = 32;
constexpr int kSecondsAtHome = 60;
// Its start, the sign-in and the minute at home, with room on a loaded machine.
constexpr std::chrono::seconds kRunBound{150};
constexpr const char* kAtHome = "Quorvane: at home";
constexpr const char* kStayed = " s at home, ";

struct Figures {
    double residentMiB = 0;
    double anonymousMiB = 0;
    double fileMiB = 0;
    double proportionalMiB = 0;
    double peakMiB = 0;
    double cpuPercentAtHome = 0; // of one core
    double framesAtHome = 0;
};

// The field of a /proc file of lines "Name:  value kB", in MiB.
double procMiB(pid_t pid, const std::string& file, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(field + ":"))
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    }
    return 0;
}

// User and system CPU of every thread of the process, in seconds (/proc/<pid>/stat, fields 14, 15).
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto afterName = stat.rfind(')');
    if (afterName == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(afterName + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14)
            ticks += std::strtod(field.c_str(), nullptr);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The program's output, line by line, each waited for until the deadline at most.
// The program started with the arguments and the environment with these variables set, its standard
// output and error into the pipe. Everything is made before the fork: the service's thread runs.
pid_t start(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& variables,
            int output) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!variables.contains(text.substr(0, text.find('='))))
            environment.push_back(text);
    }
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<std::string> words = arguments;
    const std::vector<char*> argv = pointers(words);
    const std::vector<char*> envp = pointers(environment);
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

// One run: a fresh home and service, the program started, its figures read when it has stayed the
// minute, then the program ended; or the reason there are none.
std::variant<Figures, std::string> oneRun(bool window) {
    const benchsupport::RunFolders folder("memory");
    simulator::SimulatedService::Options options;
    options.dataFolder = folder.service();
    simulator::SimulatedService service(options);
    if (!service.start())
        return std::string("the simulated service did not start");
    std::map<std::string, std::string> variables{{"QUORVANE_HOME", folder.home().string()},
                                                 {"QUORVANE_SERVICE_ENDPOINT", service.endpoint()},
                                                 {"QUORVANE_FILE_SERVER_HOST", service.fileServerHost()},
                                                 {"QUORVANE_PUSH_CHANNEL", service.pushChannelAddress()},
                                                 {"QUORVANE_DEMO_PASSWORD", "123456"}};
    std::vector<std::string> arguments{QUORVANE_APPLICATION, "--stay-home", std::to_string(kSecondsAtHome)};
    if (!window)
        arguments.emplace_back("--headless");
    else if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        variables["SDL_VIDEODRIVER"] = "dummy";

    int output[2];
    if (::pipe(output) != 0)
        return std::string("no pipe");
    const pid_t program = start(arguments, variables, output[1]);
    ::close(output[1]);
    benchsupport::LineReader lines(output[0]);
    const auto deadline = std::chrono::steady_clock::now() + kRunBound;
    std::string said;
    std::optional<double> cpuAtHome;
    std::variant<Figures, std::string> outcome = std::string("the program ended before its minute at home");
    while (const auto line = lines.next(deadline)) {
        said += *line + "\n";
        if (line->starts_with(kAtHome) && !cpuAtHome)
            cpuAtHome = cpuSeconds(program);
        if (const auto stayed = line->find(kStayed); cpuAtHome && stayed != std::string::npos) {
            Figures figures;
            figures.residentMiB = procMiB(program, "status", "VmRSS");
            figures.anonymousMiB = procMiB(program, "status", "RssAnon");
            figures.fileMiB = procMiB(program, "status", "RssFile");
            figures.peakMiB = procMiB(program, "status", "VmHWM");
            figures.proportionalMiB = procMiB(program, "smaps_rollup", "Pss");
            figures.cpuPercentAtHome = 100 * (cpuSeconds(program) - *cpuAtHome) / kSecondsAtHome;
            figures.framesAtHome = std::strtod(line->c_str() + stayed + std::string(kStayed).size(), nullptr);
            outcome = figures;
            break;
        }
    }
    ::kill(program, SIGTERM);
    ::waitpid(program, nullptr, 0);
    ::close(output[0]);
    service.stop();
    if (const auto* problem = std::get_if<std::string>(&outcome))
        return *problem + ":\n" + said;
    return outcome;
}

void ResidentAfterSignInAndAMinuteAtHome(benchmark::State& state) {
    Figures sum;
    for (auto _ : state) {
        const auto run = oneRun(state.range(0) != 0);
        if (const auto* problem = std::get_if<std::string>(&run)) {
            state.SkipWithError(problem->c_str());
            return;
        }
        const Figures& figures = std::get<Figures>(run);
        sum.residentMiB += figures.residentMiB;
        sum.anonymousMiB += figures.anonymousMiB;
        sum.fileMiB += figures.fileMiB;
        sum.proportionalMiB += figures.proportionalMiB;
        sum.peakMiB += figures.peakMiB;
        sum.cpuPercentAtHome += figures.cpuPercentAtHome;
        sum.framesAtHome += figures.framesAtHome;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["resident (MiB)"] = sum.residentMiB / runs;
    state.counters["over the 32 MiB goal (MiB)"] = sum.residentMiB / runs - kGoalMiB;
    state.counters["of it anonymous (MiB)"] = sum.anonymousMiB / runs;
    state.counters["of it from files (MiB)"] = sum.fileMiB / runs;
    state.counters["proportional (MiB)"] = sum.proportionalMiB / runs;
    state.counters["peak resident (MiB)"] = sum.peakMiB / runs;
    state.counters["CPU at home (% of a core)"] = sum.cpuPercentAtHome / runs;
    state.counters["frames drawn at home"] = sum.framesAtHome / runs;
}
BENCHMARK(ResidentAfterSignInAndAMinuteAtHome)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
