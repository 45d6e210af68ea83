#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>

namespace benchsupport {
namespace {

TEST(ThreadCpuTest, ReadsNameAndUserPlusSystemTicksOfAStatLine) {
    struct Case {
        const char* line;
        const char* name;
        long long ticks;
    };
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
    for (const char* broken : {"", "9 cat R 1", "9 (cat) R 1 1 1", "9 (cat) R 1 1 1 0 -1 0 0 0 0 0 x y"})
        EXPECT_FALSE(parseStatLine(broken)) << broken;
}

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
    EXPECT_GE(processCpuTime(), found->cpu);
}

} // namespace
} // namespace benchsupport
