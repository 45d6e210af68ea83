/*
 * Tests DispatchQueue: its threads start lazily, sync waits for the queue, serial queues keep
 * order, and main-queue work runs only on the main run loop. It also covers runOrAsync, after in
 * virtual time and the assertion on a nested sync. Work sent to the main queue runs only while the
 * test drives RunLoop::main(). Threads are counted by name through the process's task directory.
 */
#include "platform/core/DispatchQueue.h"
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace core {
namespace {

// How many threads of the process carry the name (the kernel's 15 characters of it).
int threadsNamed(const std::string& name) {
    int count = 0;
    // Each entry of /proc/self/task is one thread. Its comm file holds the name cut to 15
    // characters, so the name is compared by that prefix.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        count += std::getline(comm, line) && line == name.substr(0, 15);
    }
    return count;
}

// A queue made at start-up costs no thread until work is given to it; destroyed unused, it has none
// to join. The global queue's four start together with its first work.
TEST(DispatchQueueTest, ThreadsStartWithTheFirstWork) {
    {
        DispatchQueue unused("never-used");
        // Before any work, the queue has no thread and is not current on the test thread.
        EXPECT_EQ(threadsNamed("never-used"), 0);
        EXPECT_FALSE(unused.isCurrent());
    }
    DispatchQueue queue("first-use");
    EXPECT_EQ(threadsNamed("first-use"), 0);
    bool ranOnQueue = false;
    // The first sync starts the queue's thread and runs the block on it.
    queue.sync([&] { ranOnQueue = queue.isCurrent(); });
    EXPECT_TRUE(ranOnQueue);
    EXPECT_EQ(threadsNamed("first-use"), 1);
    queue.async([] {});
    queue.sync([] {});
    EXPECT_EQ(threadsNamed("first-use"), 1) << "one thread for the queue's whole life";

    std::atomic<int> ran{0};
    // Eight tasks are given to the global queue, and the main loop is driven until all eight have
    // run, so the counts below see the started workers.
    for (int i = 0; i < 8; ++i)
        DispatchQueue::global().async([&] { ++ran; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ran.load() == 8; }));
    int globalThreads = 0;
    for (int i = 0; i < 4; ++i)
        globalThreads += threadsNamed("global-" + std::to_string(i));
    EXPECT_EQ(globalThreads, 4);
}

TEST(DispatchQueueTest, SyncFromAnotherThreadReturnsAfterTheWorkRan) {
    DispatchQueue queue("store");
    std::vector<int> done;
    queue.async([&] { done.push_back(1); });
    bool ranOnQueue = false;
    // The queue is serial, so this sync runs after the earlier async work and returns only once it
    // has run.
    queue.sync([&] {
        done.push_back(2);
        ranOnQueue = queue.isCurrent();
    });
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ranOnQueue);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(DispatchQueueTest, SerialWorkRunsInOrderOneAtATime) {
    DispatchQueue queue("serial");
    std::vector<int> order;
    std::atomic<int> concurrent{0};
    bool overlapped = false;
    for (int i = 0; i < 200; ++i) {
        // The counter rises above 1 only if two tasks overlap. The empty sync after the loop waits
        // until all 200 have run.
        queue.async([&, i] {
            overlapped |= ++concurrent > 1;
            order.push_back(i);
            --concurrent;
        });
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 200u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_FALSE(overlapped);
}

TEST(DispatchQueueTest, MainQueueWorkRunsOnTheMainLoop) {
    std::atomic<bool> onMain{false};
    std::atomic<bool> done{false};
    DispatchQueue::global().async([&] {
        DispatchQueue::main().async([&] {
            onMain = RunLoop::isMainThread();
            done = true;
        });
    });
    // The work hops from a global worker to the main queue, and it runs only while the main loop
    // is driven here.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.load(); }));
    EXPECT_TRUE(onMain.load());
}

TEST(DispatchQueueTest, RunOrAsyncRunsAtOnceOnlyOnTheQueuesOwnThread) {
    std::vector<int> order;
    DispatchQueue::main().runOrAsync([&] { order.push_back(1); });
    order.push_back(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2})); // on the main thread: at once

    DispatchQueue queue("serial");
    std::atomic<bool> ranInline{false};
    std::atomic<bool> mainWorkWaited{false};
    std::atomic<bool> mainWorkRan{false};
    std::atomic<bool> mainWorkRanOnMain{false};
    queue.sync([&] {
        bool returned = false;
        // On the queue's own thread, runOrAsync runs the block before returning, so returned is
        // still false inside it.
        queue.runOrAsync([&] { ranInline = !returned; }); // on the queue's own thread: at once
        returned = true;
        DispatchQueue::main().runOrAsync([&] {
            mainWorkRanOnMain = RunLoop::isMainThread();
            mainWorkRan = true;
        });
        // From a worker thread, main-queue work is queued, so it has not run when runOrAsync
        // returns.
        mainWorkWaited = !mainWorkRan.load(); // off the main thread: queued, not run here
    });
    EXPECT_TRUE(ranInline.load());
    EXPECT_TRUE(mainWorkWaited.load());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return mainWorkRan.load(); }));
    EXPECT_TRUE(mainWorkRanOnMain.load());
}

TEST(DispatchQueueTest, AfterWaitsForVirtualTime) {
    ManualClockScope time;
    bool ran = false;
    DispatchQueue::main().after(5.0, [&] { ran = true; });
    // Pending main-loop work runs before the clock moves, so the delayed work is registered before
    // time advances.
    RunLoop::main().runPending();
    time.advanceSeconds(4.9);
    EXPECT_FALSE(ran);
    // The last 0.1 s reaches the 5 s delay and runs the work.
    time.advanceSeconds(0.1);
    EXPECT_TRUE(ran);
}

TEST(DispatchQueueDeathTest, SyncFromInsideTheQueueAssertsInsteadOfHanging) {
#ifdef NDEBUG
    GTEST_SKIP() << "the assertion exists in debug builds";
#else
    // In debug builds a sync onto the current queue dies with this message instead of waiting on
    // itself forever.
    EXPECT_DEATH(
        {
            DispatchQueue queue("reentrant");
            queue.sync([&] { queue.sync([] {}); });
        },
        "sync onto the queue");
#endif
}

} // namespace
} // namespace core
