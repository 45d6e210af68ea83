// From starting the application without a display to its first screen written as a PNG, and the
// process ended: the program as it is installed (its shared libraries loaded, fonts found, the
// database opened, the sign-in screen built, laid out, drawn and encoded), run with
// --first-screen in a home that an earlier start has already set up. Wall time per start, and the
// CPU of all the started process's threads.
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

    Start start() const {
        const std::filesystem::path picture = folder_ / "screenshots" / "01-first-screen.png";
        std::error_code ignored;
        std::filesystem::remove(picture, ignored);
        const std::string screenshots = (folder_ / "screenshots").string();
        std::vector<char*> arguments = {
            const_cast<char*>(QUORVANE_APPLICATION), const_cast<char*>("--first-screen"),
            const_cast<char*>("--screenshots"), const_cast<char*>(screenshots.c_str()), nullptr};
        std::vector<char*> environment;
        for (const std::string& entry : environment_)
            environment.push_back(const_cast<char*>(entry.c_str()));
        environment.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, QUORVANE_APPLICATION, &actions, nullptr, arguments.data(),
                                        environment.data());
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

private:
    std::filesystem::path folder_;
    std::vector<std::string> environment_;
};

void StartToFirstScreenHeadless(benchmark::State& state) {
    const Home home;
    if (!home.start().ended) { // the home's settings and database, as a returning person has them
        state.SkipWithError("the application did not write its first screen");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        const Start run = home.start();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (!run.ended) {
            state.SkipWithError("the application did not write its first screen");
            return;
        }
        cpu += run.cpuSeconds;
    }
    state.counters["CPU per start (ms)"] =
        benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(StartToFirstScreenHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace
