#include "platform/core/HomeLock.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with the arguments (no shell words in them) and keeps both streams apart.
ProgramRun run(const std::string& program, const std::string& arguments) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("quorvane-args-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string command = program + " " + arguments + " >" + (folder / "out").string() + " 2>" +
                                (folder / "err").string() + " </dev/null";
    ProgramRun result;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = contents(folder / "out");
    result.err = contents(folder / "err");
    std::filesystem::remove_all(folder);
    return result;
}

// The three programs share one parser: help and version on standard output with status 0, an error
// on standard error with status 2, and none of them starts its work for either.
TEST(ProgramArguments, HelpVersionAndErrorsAlike) {
    const struct {
        const char* path;
        const char* name;
    } programs[] = {
        {QUORVANE_APP_PROGRAM, "quorvane"},
        {QUORVANE_SIMULATOR_PROGRAM, "quorvane-simulator"},
        {QUORVANE_PREVIEW_PROGRAM, "quorvane-preview"},
    };
    for (const auto& [path, name] : programs) {
        const ProgramRun help = run(path, "--help");
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + name + " [--", 0), 0u) << name << ": " << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << name;
        EXPECT_EQ(help.err, "") << name;

        const ProgramRun version = run(path, "--version");
        EXPECT_EQ(version.status, 0) << name;
        EXPECT_EQ(version.out, std::string(name) + " " + QUORVANE_VERSION + "\n") << name;
        EXPECT_EQ(version.err, "") << name;

        const ProgramRun wrong = run(path, "--no-such-option");
        EXPECT_EQ(wrong.status, 2) << name;
        EXPECT_EQ(wrong.out, "") << name;
        EXPECT_EQ(wrong.err.rfind(std::string(name) + ": unknown option '--no-such-option'\n", 0), 0u)
            << name << ": " << wrong.err;
    }
}

// A value the application cannot use is refused before it starts anything, as any wrong option is.
TEST(ProgramArguments, TheApplicationRefusesValuesItCannotUse) {
    for (const char* arguments : {"--stay-home abc", "--stay-home -5", "--stay-home 10s", "--stay-home ''",
                                  "--stay-home 99999999999", "--launch-push 3", "--launch-push '{\"aps\"'"}) {
        const ProgramRun refused = run(QUORVANE_APP_PROGRAM, arguments);
        EXPECT_EQ(refused.status, 2) << arguments;
        EXPECT_EQ(refused.out, "") << arguments;
        EXPECT_EQ(refused.err.rfind("quorvane: invalid value '", 0), 0u) << arguments << ": " << refused.err;
    }
}

// One home, one running application: a start on a home another one runs says so and ends before
// it touches the store or the settings.
TEST(ProgramArguments, ASecondStartOnAHomeInUseSaysSoAndEnds) {
    const auto home = std::filesystem::temp_directory_path() / ("quorvane-running-" + std::to_string(getpid()));
    {
        const core::HomeLock running(home);
        ASSERT_EQ(running.outcome(), core::HomeLock::Outcome::Held);
        const ProgramRun second =
            run("env QUORVANE_HOME=" + home.string() + " " + QUORVANE_APP_PROGRAM, "--headless --first-screen");
        EXPECT_EQ(second.status, 3);
        EXPECT_NE(second.err.find("Quorvane is already running on the home " + home.string()), std::string::npos)
            << second.err;
        EXPECT_FALSE(std::filesystem::exists(home / "Documents")) << "nothing of the home was touched";
    }
    std::filesystem::remove_all(home);
}

} // namespace
