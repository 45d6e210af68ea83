/*
 * Forks one child per case, installs MyUncaughtExceptionHandler in it and lets an exception escape
 * in one of three ways. The parent then checks that the child died of SIGABRT and reads
 * Exception.txt. A report must begin with the heading, name and reason; its remaining lines are
 * taken as frames, and the whole text must equal formatExceptionReport of them, innermost frame
 * first. When terminate runs without an exception, an earlier report must stay as it was.
 */
#include "platform/core/Paths.h"
#include "store/ExceptionReport.h"
#include "store/MyUncaughtExceptionHandler.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Outside any unnamed namespace, so that their names are in the program's symbol table.
[[gnu::noinline]] void throwFromWorker() {
    // The reason spans two lines, so the reason part of the report is checked across a line feed.
    throw std::runtime_error("first line\nsecond line");
}
[[gnu::noinline]] void throwAnInteger() {
    throw 42;
}
// An exception leaving a noexcept function goes to std::terminate without being caught; the case
// expects the name int and no reason.
[[gnu::noinline]] void callWithoutExceptions() noexcept {
    throwAnInteger();
}

namespace {

struct ChildCase {
    const char* description;
    std::function<void()> inChild;
    std::optional<std::string> name; // absent: no report
    std::optional<std::string> reason;
    // Text the first frame line must contain; it is not checked in the case with no report.
    std::string innermostFrame;
};

// Splits at every line feed, e.g. "a\nb" gives {"a", "b"} and "a\n" gives {"a", ""}, so a feed
// after the last frame shows up as an empty frame.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    // The rest after the last feed is pushed even when empty, so the result is never empty and
    // frames[0] below always exists.
    result.push_back(text.substr(start));
    return result;
}

TEST(UncaughtExceptionReportTest, AnUncaughtExceptionLeavesTheReportAndEndsTheProcess) {
    const std::vector<ChildCase> cases{
        {"an exception at the top of a thread", [] { std::thread(throwFromWorker).join(); },
         "std::runtime_error", "first line\nsecond line", "throwFromWorker()"},
        {"an exception through a noexcept function", [] { callWithoutExceptions(); }, "int", std::nullopt,
         "throwAnInteger()"},
        {"terminate without an exception", [] { std::terminate(); }, std::nullopt, std::nullopt, ""},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.description);
        const auto home = std::filesystem::temp_directory_path() /
                          ("exception-report-" + std::to_string(std::random_device{}()));
        // Each case gets a home of its own, so the reports of different cases never meet.
        core::Paths::setHome(home);
        const auto file = core::Paths::documents() / "Exception.txt";
        // A report written beforehand lets the case without an exception show that the file is
        // left untouched.
        ASSERT_TRUE(core::writeFileAtomically(file, "an older report"));

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // Only the child installs the handler, so the test process keeps its own terminate
        // behaviour; _exit ends a child whose case returns without running the parent's test
        // teardown.
        if (child == 0) {
            MyUncaughtExceptionHandler::setDefaultHandler();
            c.inChild();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;

        const auto text = core::readFile(file);
        ASSERT_TRUE(text);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(core::Paths::documents()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Exception.txt"}) << "no temporary file is left";
        // Removed before the content checks, so an assertion that stops the test below does not
        // leave the directory behind.
        std::filesystem::remove_all(home);

        if (!c.name) {
            EXPECT_EQ(*text, "an older report");
            continue;
        }
        const std::string head = "========异常错误报告========\nname:" + *c.name + "\nreason:\n" +
                                 c.reason.value_or("(null)") + "\ncallStackSymbols:\n";
        ASSERT_EQ(text->substr(0, head.size()), head);
        const std::vector<std::string> frames = lines(text->substr(head.size()));
        // Rebuilding the report from the parsed frames and comparing the whole text checks the
        // layout without knowing any address or symbol offset.
        EXPECT_EQ(formatExceptionReport({*c.name, c.reason, frames}), *text);
        for (const std::string& frame : frames)
            EXPECT_FALSE(frame.empty()) << "one frame a line, no line feed after the last";
        EXPECT_NE(frames[0].find(c.innermostFrame), std::string::npos) << "innermost first: " << *text;
    }
}

} // namespace
