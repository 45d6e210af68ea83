// What the application keeps resident once a person has signed in and left it a minute on the home
// screen, polling: the application as main() starts it (fonts, places, the launch, the push
// channel), its window drawn (desktopHost:0, by the renderer into one frame of the window's pixels at
// every frame; desktopHost:1, by the desktop host itself as the application runs it, drawing only
// what may have changed, on SDL's dummy video driver when no display is named), signed in as the demo account
// through its sign-in screen, then its main loop on the running clock for 60 s. It runs in a process
// of its own, forked before any thread starts, against the simulated service (the library) on
// loopback in the benchmark's process, so that what is counted is the application's alone.
// Counters, in MiB: the resident size at the end and its anonymous part (what is not mapped from
// files), its peak, what the allocator has handed out and what it holds free (mallinfo2, every
// arena); the CPU the process spent in that minute at home (every thread, user and system), as a
// share of one core, and the pictures drawn in it.
#include "account/LoginViewController.h"
#include "app/tour/TourGuide.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/map/GazetteerFile.h"
#include "platform/map/PlaceProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DesktopHost.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/AppDelegate.h"
#include "shell/SideslipViewController.h"
#include "simulator/SimulatedService.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace {

constexpr const char* kAccount = "13800000001";
constexpr const char* kPassword = "123456";
constexpr auto kOnTheHomeScreen = std::chrono::seconds(60);
constexpr auto kSignInBound = std::chrono::seconds(30);
constexpr int kChildBoundMilliseconds = 150'000;

struct Figures {
    double residentMiB = 0;
    double anonymousMiB = 0; // of the resident size: the heap, stacks, pixels
    double peakMiB = 0;
    double heapInUseMiB = 0;
    double heapFreeMiB = 0;
    double cpuPercentAtHome = 0; // of one core
    double framesAtHome = 0;     // pictures drawn in that minute
};

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double statusMiB(const std::string& field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kib = 0;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::string(line).starts_with(field + ":"))
            kib = std::strtod(line + field.size() + 1, nullptr);
    }
    if (status)
        std::fclose(status);
    return kib / 1024.0;
}

Figures measureHere() {
    const struct mallinfo2 heap = mallinfo2();
    constexpr double kMiB = 1024.0 * 1024.0;
    return {statusMiB("VmRSS"), statusMiB("RssAnon"), statusMiB("VmHWM"),
            static_cast<double>(heap.uordblks + heap.hblkhd) / kMiB,
            static_cast<double>(heap.fordblks) / kMiB};
}

// Reads one line from the descriptor, waiting at most the bound.
std::optional<std::string> readLine(int fd, int boundMilliseconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMilliseconds);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

bool signIn(TourGuide& guide) {
    const auto login = guide.top<LoginViewController>();
    if (!login)
        return false;
    ui::testing::Person& person = guide.person();
    person.clear(*login->userTextfield());
    person.type(*login->userTextfield(), kAccount);
    person.clear(*login->passwordTextField());
    person.type(*login->passwordTextField(), kPassword);
    person.tap(*login->loginBtn());
    return core::RunLoop::main().runUntil([&] { return guide.atHome(); }, kSignInBound);
}

// How the window reaches the screen: drawn into a frame by the renderer alone, or by the desktop
// host itself (its renderer, texture and presentation) on the display the environment names, else
// on SDL's dummy video driver.
enum class Frames { Renderer = 0, DesktopHost = 1 };

// The application's side, in the forked process: its settings point at the service named on the
// first line read; its figures are the line written back.
[[noreturn]] void runApplication(int fromService, int toBenchmark, Frames frames) {
    const std::optional<std::string> endpoints = readLine(fromService, kChildBoundMilliseconds);
    std::istringstream words(endpoints.value_or(""));
    std::string endpoint, files, pushes;
    words >> endpoint >> files >> pushes;
    ::setenv("QUORVANE_SERVICE_ENDPOINT", endpoint.c_str(), 1);
    ::setenv("QUORVANE_FILE_SERVER_HOST", files.c_str(), 1);
    ::setenv("QUORVANE_PUSH_CHANNEL", pushes.c_str(), 1);

    ui::render::TextLayout::installAsFontMeasurer();
    if (auto places = map::GazetteerFile::load(core::Paths::resources() / "places" / "demo.json"))
        map::PlaceProvider::install(std::move(places));
    auto app = std::make_shared<AppDelegate>();
    app->setWindow(std::make_shared<ui::Window>(ui::Screen::shared().bounds()));
    std::unique_ptr<ui::render::DesktopHost> host;
    if (frames == Frames::DesktopHost) {
        if (!ui::render::DesktopHost::hasDisplay())
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        host = std::make_unique<ui::render::DesktopHost>(app->window());
    }
    app->applicationDidFinishLaunchingWithOptions(std::nullopt);
    const auto channel = device::PushChannel::create(device::RemoteNotifications::shared());
    channel->start();
    const double scale = ui::Screen::shared().scale();
    const ui::Size points = app->window()->bounds().size;
    cairo_surface_t* frame = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(points.width * scale), static_cast<int>(points.height * scale));
    ui::render::ScreenshotOptions framing;
    framing.backdrop = ui::Color::black();
    const bool shown = !host || host->start();
    const auto drawing =
        host ? nullptr
             : core::Timer::scheduledTimer(ui::render::DesktopHost::kFrameInterval, true, [&](core::Timer&) {
                   ui::render::Screenshot::drawInto(*app->window(), frame, framing);
               });

    TourGuide guide(app);
    std::string answer = shown ? "not signed in" : "SDL's dummy video did not open";
    if (shown && !endpoint.empty() && signIn(guide)) {
        const double cpuBefore = processCpuSeconds();
        const std::uint64_t framesBefore = host ? host->framesDrawn() : 0;
        core::RunLoop::main().runFor(std::chrono::duration_cast<core::Duration>(kOnTheHomeScreen));
        Figures figures = measureHere();
        figures.cpuPercentAtHome =
            100 * (processCpuSeconds() - cpuBefore) / std::chrono::duration<double>(kOnTheHomeScreen).count();
        figures.framesAtHome = host ? static_cast<double>(host->framesDrawn() - framesBefore)
                                    : 1 / ui::render::DesktopHost::kFrameInterval *
                                          std::chrono::duration<double>(kOnTheHomeScreen).count();
        std::ostringstream line;
        line << figures.residentMiB << ' ' << figures.anonymousMiB << ' ' << figures.peakMiB << ' '
             << figures.heapInUseMiB << ' ' << figures.heapFreeMiB << ' ' << figures.cpuPercentAtHome << ' '
             << figures.framesAtHome;
        answer = guide.atHome() ? line.str() : "left the home screen";
    }
    answer += '\n';
    [[maybe_unused]] const auto written = ::write(toBenchmark, answer.data(), answer.size());
    ::_exit(0);
}

class TemporaryHome {
public:
    TemporaryHome()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quorvane-memory-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "home");
        std::filesystem::create_directories(folder_ / "service");
    }
    ~TemporaryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path home() const { return folder_ / "home"; }
    std::filesystem::path service() const { return folder_ / "service"; }

private:
    std::filesystem::path folder_;
};

// One run: a fresh home, the application forked, the service started for it; the application's
// figures, or the reason there are none.
std::variant<Figures, std::string> oneRun(Frames frames) {
    const TemporaryHome folder;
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
        runApplication(toApplication[0], fromApplication[1], frames);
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
    const std::optional<std::string> answer = readLine(fromApplication[0], kChildBoundMilliseconds);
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
    if (!(numbers >> figures.residentMiB >> figures.anonymousMiB >> figures.peakMiB >> figures.heapInUseMiB >>
          figures.heapFreeMiB >> figures.cpuPercentAtHome >> figures.framesAtHome))
        return *answer;
    return figures;
}

void ResidentAfterSignInAndAMinuteAtHome(benchmark::State& state) {
    Figures sum;
    for (auto _ : state) {
        const auto run = oneRun(static_cast<Frames>(state.range(0)));
        if (const auto* problem = std::get_if<std::string>(&run)) {
            state.SkipWithError(problem->c_str());
            return;
        }
        const Figures& figures = std::get<Figures>(run);
        sum.residentMiB += figures.residentMiB;
        sum.anonymousMiB += figures.anonymousMiB;
        sum.peakMiB += figures.peakMiB;
        sum.heapInUseMiB += figures.heapInUseMiB;
        sum.heapFreeMiB += figures.heapFreeMiB;
        sum.cpuPercentAtHome += figures.cpuPercentAtHome;
        sum.framesAtHome += figures.framesAtHome;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["resident (MiB)"] = sum.residentMiB / runs;
    state.counters["of it anonymous (MiB)"] = sum.anonymousMiB / runs;
    state.counters["peak resident (MiB)"] = sum.peakMiB / runs;
    state.counters["heap in use (MiB)"] = sum.heapInUseMiB / runs;
    state.counters["heap free, kept (MiB)"] = sum.heapFreeMiB / runs;
    state.counters["CPU at home (% of a core)"] = sum.cpuPercentAtHome / runs;
    state.counters["frames drawn at home"] = sum.framesAtHome / runs;
}
BENCHMARK(ResidentAfterSignInAndAMinuteAtHome)
    ->ArgName("desktopHost")
    ->Arg(static_cast<int>(Frames::Renderer))
    ->Arg(static_cast<int>(Frames::DesktopHost))
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
