/*
 * Tests the /proc parsers on fixed texts, including names that hold blanks and parentheses and
 * lines that are malformed. It then checks the live readers against the kernel: the calling
 * thread's switch counts against getrusage, and a named thread's CPU time against the process
 * clock.
 */
#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace benchsupport {
namespace {

TEST(ThreadCpuTest, ReadsNameAndUserPlusSystemTicksOfAStatLine) {
    struct Case {
        const char* line;
        const char* name;
        long long ticks;
    };
    // The second name holds ") " and ends at the last ")", so the fields after it still give 100 +
    // 23 = 123 ticks; the third name is empty.
    const Case cases[] = {
        {"14425 (cat) R 14422 14422 8886 0 -1 4194304 134 0 0 0 7 5 0 0 20 0 1 0", "cat", 12},
        {"9 (a b) c)) S 1 1 1 0 -1 0 0 0 0 0 100 23 0 0 20 0 1 0", "a b) c)", 123},
        {"9 () S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0", "", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parseStatLine(c.line);
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(parsed->name, c.name) << c.line;
        EXPECT_EQ(parsed->ticks, c.ticks) << c.line;
    }
    // No parenthesis, too few fields before utime, and times that are not numbers each answer
    // none.
    for (const char* broken : {"", "9 cat R 1", "9 (cat) R 1 1 1", "9 (cat) R 1 1 1 0 -1 0 0 0 0 0 x y"})
        EXPECT_FALSE(parseStatLine(broken)) << broken;
}

TEST(ThreadCpuTest, ReadsNameAndContextSwitchesOfAStatusText) {
    struct Case {
        const char* status;
        const char* name;
        long long voluntary, involuntary;
    };
    const Case cases[] = {
        {"Name:\tpoll\nState:\tS (sleeping)\nvoluntary_ctxt_switches:\t41\nnonvoluntary_ctxt_switches:\t3\n",
         "poll", 41, 3},
        // The voluntary count is not taken from the line of the involuntary one, whatever their order.
        {"nonvoluntary_ctxt_switches:\t7\nName:\tstore queue\nvoluntary_ctxt_switches:\t0", "store queue", 0,
         7},
    };
    for (const Case& c : cases) {
        const auto parsed = parseStatusSwitches(c.status);
        ASSERT_TRUE(parsed) << c.status;
        EXPECT_EQ(parsed->name, c.name) << c.status;
        EXPECT_EQ(parsed->voluntary, c.voluntary) << c.status;
        EXPECT_EQ(parsed->involuntary, c.involuntary) << c.status;
    }
    // An empty text, a missing involuntary line and a count that is not a number each answer none.
    for (const char* broken : {"", "Name:\tpoll\nvoluntary_ctxt_switches:\t4\n",
                               "Name:\tpoll\nvoluntary_ctxt_switches:\tx\nnonvoluntary_ctxt_switches:\t1\n"})
        EXPECT_FALSE(parseStatusSwitches(broken)) << broken;
}

// The counts are the kernel's own, as getrusage answers them for the calling thread.
TEST(ThreadCpuTest, FindsTheSwitchesOfTheCallingThread) {
    const auto ownSwitches = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return std::pair{static_cast<long long>(usage.ru_nvcsw), static_cast<long long>(usage.ru_nivcsw)};
    };
    // Reading /proc may itself switch the thread out, so the counts can only be bounded between a
    // getrusage call before the read and one after it.
    const auto before = ownSwitches();
    const auto threads = threadSwitches();
    const auto after = ownSwitches();
    const auto found = std::find_if(threads.begin(), threads.end(),
                                    [](const ThreadSwitches& thread) { return thread.tid == gettid(); });
    ASSERT_NE(found, threads.end());
    EXPECT_GE(found->voluntary, before.first);
    EXPECT_LE(found->voluntary, after.first);
    EXPECT_GE(found->involuntary, before.second);
    EXPECT_LE(found->involuntary, after.second);
}

// The calling thread's own CPU time, which lets the busy thread spin for 50 ms of CPU rather than
// a wall-clock span that a loaded machine could leave mostly idle.
std::chrono::nanoseconds ownCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(ThreadCpuTest, CountsTheCpuOfAnotherThreadUnderItsName) {
    std::atomic<bool> spun = false;
    std::atomic<bool> release = false;
    std::thread busy([&] {
        pthread_setname_np(pthread_self(), "busy-worker");
        const auto start = ownCpu();
        while (ownCpu() - start < std::chrono::milliseconds(50)) {
        }
        spun = true;
        // The busy thread stays alive until the snapshot is taken, since threadCpuTimes lists only
        // threads that are still running.
        while (!release)
            std::this_thread::yield();
    });
    while (!spun)
        std::this_thread::yield();

    const auto threads = threadCpuTimes();
    release = true;
    busy.join();
    const auto found = std::find_if(threads.begin(), threads.end(),
                                    [](const ThreadCpu& thread) { return thread.name == "busy-worker"; });
    ASSERT_NE(found, threads.end());
    EXPECT_GT(found->cpu.count(), 0);
    // The process clock includes every thread's time, so it cannot be below one thread's; it is
    // read after the snapshot, so it can only have grown since.
    EXPECT_GE(processCpuTime(), found->cpu);
}

} // namespace
} // namespace benchsupport
