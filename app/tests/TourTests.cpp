// The run command's headless walk, the tour of every screen, in each language the application
// speaks: the application program against the simulator program on loopback, on the running clock,
// the three languages at once. The tour itself bounds every wait and says which stop missed.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The three tours at once on a loaded or two-core machine, with room: each bounds its own waits
// well within it. Sanitized programs run several times slower (under the thread sanitizer, 310 s
// alone on eight cores); ctest's limit for these tests is 600 s.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kTourBound{560};
#else
constexpr std::chrono::seconds kTourBound{300};
#endif

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program started with the arguments and the environment's variables changed as given, its
// standard output into the pipe or the file.
pid_t start(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& variables,
            int outputFd) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    for (const auto& [name, value] : variables)
        setenv(name.c_str(), value.c_str(), 1);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), environ);
    _exit(127);
}

// The simulator of one tour: its own data, free loopback ports, which it says as it starts; no push
// demo, as the run command starts it for the tour. A fixture given takes the demo account's place.
class Simulator {
public:
    Simulator(const fs::path& data, const std::optional<fs::path>& fixture) {
        int output[2];
        if (pipe(output) != 0)
            return;
        std::vector<std::string> arguments{QUORVANE_SIMULATOR_PROGRAM,
                                           "--port",
                                           "0",
                                           "--files-port",
                                           "0",
                                           "--push-port",
                                           "0",
                                           "--data",
                                           data.string()};
        if (fixture) {
            arguments.push_back("--fixture");
            arguments.push_back(fixture->string());
        }
        pid_ = start(arguments, {}, output[1]);
        close(output[1]);
        FILE* lines = fdopen(output[0], "r");
        std::array<char, 512> line{};
        while (fgets(line.data(), line.size(), lines)) {
            const std::string text = line.data();
            take(text, "Simulated service listening on ", endpoint_);
            take(text, "File server listening on ", files_);
            take(text, "Push channel listening on ", push_);
            if (!push_.empty())
                break;
        }
        fclose(lines);
    }
    ~Simulator() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool listening() const { return !endpoint_.empty() && !files_.empty() && !push_.empty(); }
    const std::string& endpoint() const { return endpoint_; }
    const std::string& files() const { return files_; }
    const std::string& push() const { return push_; }

private:
    // The address that follows the lead, up to the first space or the line's end.
    static void take(const std::string& line, const std::string& lead, std::string& into) {
        if (line.rfind(lead, 0) != 0)
            return;
        const std::string rest = line.substr(lead.size());
        into = rest.substr(0, rest.find_first_of(" \n"));
    }

    pid_t pid_ = -1;
    std::string endpoint_;
    std::string files_;
    std::string push_;
};

struct TourRun {
    std::string language;
    std::optional<fs::path> fixture = {};
    // The program's options; none: the tour of every screen.
    std::vector<std::string> options = {};
    fs::path folder = {};
    std::unique_ptr<Simulator> simulator = {};
    pid_t pid = -1;
    std::optional<int> status = {};
};

class TourTest : public testing::Test {
protected:
    void SetUp() override {
        top = fs::temp_directory_path() / ("quorvane-tour-" + std::to_string(getpid()));
        fs::remove_all(top);
        fs::create_directories(top / "photos");
        // As the run command sets up: a camera showing a free watch's code, an album of one picture.
        const std::string frame = std::string(QUORVANE_QR_FRAME_PROGRAM) + " --text 860000000000005 --out " +
                                  (top / "camera.png").string() + " >/dev/null";
        ASSERT_EQ(std::system(frame.c_str()), 0);
        fs::copy_file(fs::path(QUORVANE_SOURCE_DIR) / "resources/images/grandmother_normal@2x.png",
                      top / "photos/sample.png");
    }
    // A failed tour's pictures and output stay for a look.
    void TearDown() override {
        if (HasFailure())
            std::cout << "The tours' pictures and output: " << top.string() << std::endl;
        else
            fs::remove_all(top);
    }

    void begin(TourRun& run) {
        run.folder = top / run.language;
        fs::create_directories(run.folder / "simulator");
        fs::create_directories(run.folder / "home");
        run.simulator = std::make_unique<Simulator>(run.folder / "simulator", run.fixture);
        ASSERT_TRUE(run.simulator->listening()) << run.language;
        const std::string files = run.simulator->files();
        const int out = ::open((run.folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(out, 0);
        std::vector<std::string> arguments{QUORVANE_APP_PROGRAM};
        if (run.options.empty())
            run.options = {"--headless", "--screenshots", (run.folder / "screenshots").string()};
        arguments.insert(arguments.end(), run.options.begin(), run.options.end());
        run.pid = start(arguments,
            {{"QUORVANE_HOME", (run.folder / "home").string()},
             {"QUORVANE_SERVICE_ENDPOINT", run.simulator->endpoint()},
             {"QUORVANE_FILE_SERVER_HOST", files},
             {"QUORVANE_HELP_PAGE_SERVER", files},
             {"QUORVANE_PUSH_CHANNEL", run.simulator->push()},
             {"QUORVANE_PREFERRED_LANGUAGES", run.language},
             {"QUORVANE_CAMERA", (top / "camera.png").string()},
             {"QUORVANE_PHOTO_LIBRARY", (top / "photos").string()},
             {"QUORVANE_DEMO_PASSWORD", "123456"}},
            out);
        close(out);
        ASSERT_GT(run.pid, 0) << run.language;
    }

    // Waits for every tour to end, at most the bound; one that does not is ended. Each tour's
    // process descriptor turns readable as it exits, so the wait ends with the last tour.
    static void finish(std::vector<TourRun>& runs) {
        const auto deadline = std::chrono::steady_clock::now() + kTourBound;
        std::vector<pollfd> ends;
        std::vector<TourRun*> ending;
        for (TourRun& run : runs) {
            if (run.status || run.pid <= 0)
                continue;
            ends.push_back({static_cast<int>(::syscall(SYS_pidfd_open, run.pid, 0)), POLLIN, 0});
            ending.push_back(&run);
            EXPECT_GE(ends.back().fd, 0) << run.language;
        }
        const auto running = [&] {
            return std::any_of(ends.begin(), ends.end(), [](const pollfd& end) { return end.fd >= 0; });
        };
        while (running()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            if (::poll(ends.data(), ends.size(), static_cast<int>(left.count())) < 0 && errno != EINTR)
                break;
            for (std::size_t i = 0; i < ends.size(); ++i) {
                int status = 0;
                if (ends[i].fd < 0 || ends[i].revents == 0 ||
                    waitpid(ending[i]->pid, &status, 0) != ending[i]->pid)
                    continue;
                ending[i]->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                ::close(std::exchange(ends[i].fd, -1));
            }
        }
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (ends[i].fd < 0)
                continue;
            ::close(ends[i].fd);
            kill(ending[i]->pid, SIGKILL);
            waitpid(ending[i]->pid, nullptr, 0);
        }
    }

    fs::path top;
};

// The closing lines of the tour: one per screen, from its heading on.
std::string closingLines(const std::string& out) {
    const std::size_t heading = out.find("The tour, screen by screen:");
    return heading == std::string::npos ? std::string() : out.substr(heading);
}

// The stop the tour was at: its output's last heading (stops are named flush left, their steps indented).
std::string lastStop(const std::string& out) {
    std::istringstream lines(out);
    std::string stop;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() != ' ' && line.rfind("Quorvane", 0) != 0)
            stop = line;
    }
    return stop;
}

TEST_F(TourTest, EveryScreenIsReachedAndEveryPicturePassesInEachLanguage) {
    std::vector<TourRun> runs;
    for (const char* language : {"en", "zh-Hans", "zh-Hant"})
        runs.push_back({language});
    for (TourRun& run : runs)
        ASSERT_NO_FATAL_FAILURE(begin(run));
    finish(runs);

    for (const TourRun& run : runs) {
        SCOPED_TRACE(run.language);
        const std::string out = contents(run.folder / "out");
        ASSERT_TRUE(run.status.has_value()) << "the tour did not end within " << kTourBound.count()
                                            << " s; it was at \"" << lastStop(out) << "\":\n"
                                            << out;
        const std::string closing = closingLines(out);
        ASSERT_FALSE(closing.empty()) << out;
        std::cout << run.language << ": " << closing;
        EXPECT_EQ(closing.find("not reached"), std::string::npos) << closing;
        EXPECT_EQ(closing.find(", stopped: "), std::string::npos) << closing;
        EXPECT_EQ(*run.status, 0) << closing;
        EXPECT_NE(out.find("Quorvane: every step reached"), std::string::npos) << out;
    }
}

// The demo account with no operator number on any watch: asking the fare then opens the number
// editor instead of sending the query.
fs::path demoWithoutOperatorNumbers(const fs::path& folder) {
    std::string demo = contents(fs::path(QUORVANE_SOURCE_DIR) / "simulator/fixtures/demo.json");
    const std::string stored = "\"SmsNumber\": \"10086\"";
    for (std::size_t at = demo.find(stored); at != std::string::npos; at = demo.find(stored, at))
        demo.replace(at, stored.size(), "\"SmsNumber\": \"\"");
    const fs::path fixture = folder / "demo-without-operator-numbers.json";
    std::ofstream(fixture) << demo;
    return fixture;
}

TEST_F(TourTest, AStepWhoseCheckCannotBeMadeEndsItsVisitNamedAndTheTourGoesOn) {
    const fs::path fixture = demoWithoutOperatorNumbers(top);
    ASSERT_EQ(contents(fixture).find("\"SmsNumber\": \"10086\""), std::string::npos);
    std::vector<TourRun> runs;
    runs.push_back({"en", fixture});
    ASSERT_NO_FATAL_FAILURE(begin(runs.front()));
    finish(runs);

    const TourRun& run = runs.front();
    const std::string out = contents(run.folder / "out");
    ASSERT_TRUE(run.status.has_value()) << "the tour did not end; it was at \"" << lastStop(out) << "\"";
    EXPECT_EQ(*run.status, 1) << "ended by a signal, or passed, instead of failing:\n" << out;
    EXPECT_FALSE(fs::exists(run.folder / "home/Documents/Exception.txt")) << "no exception report is left";
    const std::string closing = closingLines(out);
    std::istringstream lines(closing);
    std::string line;
    std::getline(lines, line);
    std::size_t screens = 0;
    for (; std::getline(lines, line) && line.rfind("  ", 0) == 0; ++screens) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.find(": reached"), std::string::npos);
        if (line.find("Short messages and fare") != std::string::npos)
            EXPECT_NE(line.find("stopped: step \"fare-asked\" waited for the query's row in vain"),
                      std::string::npos);
        else
            EXPECT_EQ(line.find(", stopped: "), std::string::npos);
    }
    EXPECT_GT(screens, 20U) << "the stops after the fare were visited too:\n" << closing;
}

// What memory is measured on (app/bench): signed in through the sign-in screen, at home for the time
// given, then still running, polling, until the process is ended.
TEST_F(TourTest, AStayAtHomeSignsInSaysSoAndRunsOnUntilEnded) {
    std::vector<TourRun> runs;
    runs.push_back({"en", std::nullopt, {"--headless", "--stay-home", "2"}});
    TourRun& run = runs.front();
    ASSERT_NO_FATAL_FAILURE(begin(run));
    const auto deadline = std::chrono::steady_clock::now() + kTourBound;
    const std::string said = "Quorvane: at home\nQuorvane: 2 s at home, 0 frames drawn\n";
    std::string out;
    int status = 0;
    bool ended = false;
    while (out.find(said) == std::string::npos && !ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = waitpid(run.pid, &status, WNOHANG) == run.pid;
        out = contents(run.folder / "out");
    }
    const bool stayed = out.find(said) != std::string::npos;
    if (!ended) {
        kill(run.pid, stayed ? SIGTERM : SIGKILL);
        waitpid(run.pid, &status, 0);
    }
    ASSERT_TRUE(stayed) << out;
    // Ended by the signal, not on its own: it was still running once it had said so.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << contents(run.folder / "out");
    EXPECT_FALSE(fs::exists(run.folder / "home/Documents/Exception.txt"));
}

} // namespace
