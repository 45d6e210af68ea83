// From the launch to the home screen through the sign-in screen, on a disk whose fsync takes the
// time given (0, or 250 ms as a busy or slow disk has it): the application as main() starts it,
// signed in as the demo account, its main loop on the running clock. Each save of the settings file
// syncs twice (the file, then its folder), so the slow disk is the settings' writer made to wait
// twice that time before it writes. It runs in a process of its own, forked before any thread
// starts, against the simulated service (the library) on loopback in the benchmark's process.
// Counters: the wall time from the launch to the home screen and from the sign-in tap to it, the
// settings files written on the way, and the time the exit then takes (what it still writes).
#include "account/LoginViewController.h"
#include "app/tour/TourGuide.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "simulator/SimulatedService.h"
#include "tools/benchsupport/LineReader.h"
#include "tools/benchsupport/RunFolders.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace {

constexpr const char* kAccount = "13800000001";
constexpr const char* kPassword = "123456";
constexpr auto kSignInBound = std::chrono::seconds(120);
constexpr auto kChildBound = std::chrono::minutes(3);

struct Figures {
    double launchToHomeMs = 0;
    double tapToHomeMs = 0;
    double writes = 0;
    double exitMs = 0;
};

double millisecondsSince(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

// The application's side, in the forked process: its settings point at the service named on the
// first line read; its figures are the line written back.
[[noreturn]] void runApplication(int fromService, int toBenchmark, std::chrono::milliseconds fsync) {
    const std::optional<std::string> endpoints = benchsupport::LineReader(fromService).next(std::chrono::steady_clock::now() + kChildBound);
    std::istringstream words(endpoints.value_or(""));
    std::string endpoint, files, pushes;
    words >> endpoint >> files >> pushes;
    ::setenv("QUORVANE_SERVICE_ENDPOINT", endpoint.c_str(), 1);
    ::setenv("QUORVANE_FILE_SERVER_HOST", files.c_str(), 1);
    ::setenv("QUORVANE_PUSH_CHANNEL", pushes.c_str(), 1);

    static std::atomic<int> writes{0};
    core::UserSettings::shared().setWriter([fsync](const std::filesystem::path& file, std::string_view text) {
        ++writes;
        std::this_thread::sleep_for(2 * fsync); // the file's fsync and its folder's
        return core::writeFileAtomically(file, text);
    });

    const auto launched = std::chrono::steady_clock::now();
    auto app = std::make_shared<AppDelegate>();
    app->setWindow(std::make_shared<ui::Window>(ui::Screen::shared().bounds()));
    app->applicationDidFinishLaunchingWithOptions(std::nullopt);
    TourGuide guide(app);
    std::string answer = "no sign-in screen";
    if (const auto login = guide.top<LoginViewController>(); login && !endpoint.empty()) {
        ui::testing::Person& person = guide.person();
        person.clear(*login->userTextfield());
        person.type(*login->userTextfield(), kAccount);
        person.clear(*login->passwordTextField());
        person.type(*login->passwordTextField(), kPassword);
        const auto tapped = std::chrono::steady_clock::now();
        person.tap(*login->loginBtn());
        answer = "not signed in";
        if (core::RunLoop::main().runUntil([&] { return guide.atHome(); }, kSignInBound)) {
            Figures figures{millisecondsSince(launched), millisecondsSince(tapped), static_cast<double>(writes.load())};
            const auto ending = std::chrono::steady_clock::now();
            app->applicationWillTerminate();
            figures.exitMs = millisecondsSince(ending);
            std::ostringstream line;
            line << figures.launchToHomeMs << ' ' << figures.tapToHomeMs << ' ' << figures.writes << ' '
                 << figures.exitMs;
            answer = line.str();
        }
    }
    answer += '\n';
    [[maybe_unused]] const auto written = ::write(toBenchmark, answer.data(), answer.size());
    ::_exit(0);
}

// One run: a fresh home, the application forked, the service started for it; the application's
// figures, or the reason there are none.
std::variant<Figures, std::string> oneRun(std::chrono::milliseconds fsync) {
    const benchsupport::RunFolders folder("sign-in");
    ::setenv("QUORVANE_HOME", folder.home().c_str(), 1);
    int toApplication[2], fromApplication[2];
    if (::pipe(toApplication) != 0 || ::pipe(fromApplication) != 0)
        return "no pipes";
    const pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(toApplication[1]);
        ::close(fromApplication[0]);
        runApplication(toApplication[0], fromApplication[1], fsync);
    }
    ::close(toApplication[0]);
    ::close(fromApplication[1]);

    simulator::SimulatedService::Options options;
    options.dataFolder = folder.service();
    simulator::SimulatedService service(options);
    std::string endpoints;
    if (service.start())
        endpoints = service.endpoint() + ' ' + service.fileServerHost() + ' ' + service.pushChannelAddress();
    endpoints += '\n';
    [[maybe_unused]] const auto written = ::write(toApplication[1], endpoints.data(), endpoints.size());
    const std::optional<std::string> answer = benchsupport::LineReader(fromApplication[0]).next(std::chrono::steady_clock::now() + kChildBound);
    ::close(toApplication[1]);
    ::close(fromApplication[0]);
    if (!answer)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    service.stop();
    if (!answer)
        return std::string("the application did not answer");
    Figures figures;
    std::istringstream numbers(*answer);
    if (!(numbers >> figures.launchToHomeMs >> figures.tapToHomeMs >> figures.writes >> figures.exitMs))
        return *answer;
    return figures;
}

void LaunchThroughSignInToHome(benchmark::State& state) {
    const std::chrono::milliseconds fsync(state.range(0));
    Figures sum;
    for (auto _ : state) {
        const auto run = oneRun(fsync);
        if (const auto* problem = std::get_if<std::string>(&run)) {
            state.SkipWithError(problem->c_str());
            return;
        }
        const Figures& figures = std::get<Figures>(run);
        state.SetIterationTime(figures.launchToHomeMs / 1e3);
        sum.launchToHomeMs += figures.launchToHomeMs;
        sum.tapToHomeMs += figures.tapToHomeMs;
        sum.writes += figures.writes;
        sum.exitMs += figures.exitMs;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["launch to home (ms)"] = sum.launchToHomeMs / runs;
    state.counters["tap to home (ms)"] = sum.tapToHomeMs / runs;
    state.counters["settings files written"] = sum.writes / runs;
    state.counters["exit (ms)"] = sum.exitMs / runs;
}
BENCHMARK(LaunchThroughSignInToHome)
    ->ArgName("fsyncMs")
    ->Arg(0)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
