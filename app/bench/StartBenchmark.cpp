// From starting the application without a display to its first screen written as a PNG, and the
// process ended: the program as it is built (its shared libraries loaded, fonts found, the
// database opened, the sign-in screen built, laid out, drawn and encoded), run with
// --first-screen in a home that an earlier start has already set up. Beside it, in the same run,
// the baseline: a bare cairo and pango program drawing and writing a screen of the same kind.
// Wall time per start, and the CPU of all the started process's threads.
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

void timeStarts(benchmark::State& state, const Home& home, Start (Home::*start)() const) {
    if (!(home.*start)().ended) { // the home's settings and database, as a returning person has them
        state.SkipWithError("the program did not write its picture");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        const Start run = (home.*start)();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!run.ended) {
            state.SkipWithError("the program did not write its picture");
            return;
        }
        cpu += run.cpuSeconds;
    }
    state.counters["CPU per start (ms)"] =
        benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}

void StartToFirstScreenHeadless(benchmark::State& state) {
    timeStarts(state, Home(), &Home::startApplication);
}
BENCHMARK(StartToFirstScreenHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void BareCairoPangoScreen(benchmark::State& state) {
    timeStarts(state, Home(), &Home::startBaseline);
}
BENCHMARK(BareCairoPangoScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace
