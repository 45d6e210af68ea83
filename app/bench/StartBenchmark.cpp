// From starting the application without a display to its first screen written as a PNG, and the
// process ended: the program as it is built (its shared libraries loaded, fonts found, the
// database opened, the sign-in screen built, laid out, drawn and encoded), run with
// --first-screen in a home that an earlier start has already set up. Beside it, in turn within
// each iteration (each going first every other time), so that the load of a shared machine falls
// on both alike: the baseline, a bare cairo and pango program drawing and writing the same screen.
// An iteration's time is the wall time of its two starts; its counters the CPU of all the started
// processes' threads, the median for each program, and the median of the iterations' ratios.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Start {
    bool ended = false; // with status 0 and its picture written
    double cpuSeconds = 0;
};

class Home {
public:
    Home()
        : folder_(std::filesystem::temp_directory_path() / ("quorvane-start-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
        environment_.push_back("QUORVANE_HOME=" + folder_.string());
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            // No display: the start is headless whatever the machine has.
            if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
                entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("QUORVANE_HOME="))
                continue;
            environment_.push_back(entry);
        }
    }
    ~Home() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The application's first screen, written into the home.
    Start startApplication() const {
        const std::string screenshots = (folder_ / "screenshots").string();
        return run({QUORVANE_APPLICATION, "--first-screen", "--screenshots", screenshots},
                   folder_ / "screenshots" / "01-first-screen.png");
    }

    Start startBaseline() const {
        const std::filesystem::path picture = folder_ / "baseline.png";
        return run({QUORVANE_BASELINE, picture.string()}, picture);
    }

private:
    // Runs the program to its end, its output dropped; it ended well if it wrote the picture.
    Start run(const std::vector<std::string>& words, const std::filesystem::path& picture) const {
        std::error_code ignored;
        std::filesystem::remove(picture, ignored);
        std::vector<char*> arguments;
        for (const std::string& word : words)
            arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        std::vector<char*> environment;
        for (const std::string& entry : environment_)
            environment.push_back(const_cast<char*>(entry.c_str()));
        environment.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned =
            posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return {};
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child)
            return {};
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(picture);
        return {ended, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    }

    std::filesystem::path folder_;
    std::vector<std::string> environment_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void StartToFirstScreenBesideTheBareScreen(benchmark::State& state) {
    const Home home;
    // The home's settings and database, as a returning person has them.
    if (!home.startApplication().ended || !home.startBaseline().ended) {
        state.SkipWithError("a program did not write its picture");
        return;
    }
    std::vector<double> application, bare, ratios;
    for (auto _ : state) {
        const bool applicationFirst = application.size() % 2 == 0;
        Start ours, theirs;
        const auto began = std::chrono::steady_clock::now();
        if (applicationFirst) {
            ours = home.startApplication();
            theirs = home.startBaseline();
        } else {
            theirs = home.startBaseline();
            ours = home.startApplication();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!ours.ended || !theirs.ended) {
            state.SkipWithError("a program did not write its picture");
            return;
        }
        application.push_back(ours.cpuSeconds * 1e3);
        bare.push_back(theirs.cpuSeconds * 1e3);
        if (theirs.cpuSeconds > 0)
            ratios.push_back(ours.cpuSeconds / theirs.cpuSeconds);
    }
    state.counters["application CPU per start (ms)"] = median(application);
    state.counters["bare CPU per start (ms)"] = median(bare);
    state.counters["ratio"] = ratios.empty() ? 0.0 : median(ratios);
}
BENCHMARK(StartToFirstScreenBesideTheBareScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

} // namespace
