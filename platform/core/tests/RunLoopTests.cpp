/*
 * Tests RunLoop, Thread and Timer together: tasks posted across threads, a run ending when no
 * source is left, timers driven by a ManualClockScope's virtual time, descriptor watches, stopping
 * from another thread, and end-of-turn work. Under ManualClockScope, advanceSeconds is expected to
 * return only once the work due by then has run on the worker threads. Several tests therefore
 * check results right after advancing, without waiting.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace core {
namespace {

TEST(RunLoopTest, TheMainLoopBelongsToTheTestThread) {
    EXPECT_TRUE(RunLoop::isMainThread());
    EXPECT_EQ(&RunLoop::main(), &RunLoop::current());
}

TEST(RunLoopTest, ATaskPostedToAnotherThreadsLoopRunsOnThatThread) {
    Thread worker("worker", nullptr, Thread::Lifetime::UntilStopped);
    // ran is set on the main loop through a second post, so runUntil on main ends only when the
    // round trip is complete.
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    worker.loop().post([&] {
        ranOn = std::this_thread::get_id();
        RunLoop::main().post([&] { ran = true; });
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ran.load(); }));
    EXPECT_EQ(ranOn, worker.id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(RunLoopTest, RunEndsWhenNoSourceIsLeft) {
    int steps = 0;
    RunLoop::current().post([&] {
        ++steps;
        RunLoop::current().post([&] { ++steps; });
    });
    // run keeps going for tasks posted while it runs, and returns once none is left, after both
    // steps.
    RunLoop::current().run();
    EXPECT_EQ(steps, 2);
}

TEST(RunLoopTest, AThreadEndsOnceItsLastTimerHasFired) {
    ManualClockScope time;
    std::atomic<int> fired{0};
    // This thread runs until no source is left. Its only source is a one-shot timer at 5 s, so
    // join returns once the timer fires.
    Thread worker("poller", [&] { Timer::scheduledTimer(5.0, false, [&](Timer&) { ++fired; }); });
    time.advanceSeconds(5);
    worker.join();
    EXPECT_EQ(fired.load(), 1);
    EXPECT_TRUE(worker.isFinished());
}

TEST(RunLoopTest, AWorkerTimerFiresOnItsThreadWhenVirtualTimeReachesIt) {
    ManualClockScope time;
    std::atomic<int> fired{0};
    std::thread::id firedOn;
    Thread worker("poller", [&] {
        Timer::scheduledTimer(5.0, true, [&](Timer&) {
            firedOn = std::this_thread::get_id();
            ++fired;
        });
    });
    time.advanceSeconds(4);
    EXPECT_EQ(fired.load(), 0);
    // This brings the total to 15 s, so the repeating 5 s timer fires at 5, 10 and 15, three times
    // in all.
    time.advanceSeconds(11);
    EXPECT_TRUE(RunLoop::current().runUntil([&] { return fired.load() == 3; }));
    EXPECT_EQ(firedOn, worker.id());
}

// Work that a timer on one thread hands to another thread counts from the timer's instant: the clock
// does not move on while any loop is still busy with what became due, however long that takes.
TEST(RunLoopTest, TimeMovesOnOnlyOnceWorkStartedOnOtherThreadsHasRun) {
    ManualClockScope time;
    const MonoTime start = monotonicNow();
    std::mutex mutex;
    std::vector<std::pair<std::string, Duration>> events;
    const auto record = [&](const std::string& what) {
        std::lock_guard lock(mutex);
        events.emplace_back(what, monotonicNow() - start);
    };
    int ticks = 0; // the first thread's
    Thread second("second", nullptr, Thread::Lifetime::UntilStopped);
    Thread first("first", [&] {
        Timer::scheduledTimer(5.0, true, [&](Timer&) {
            record("tick");
            if (++ticks == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a tick that takes a while
                // The one-second timer is made during the 5 s tick. Because the clock waits for
                // this work, it fires at 6 s despite the 20 ms real sleep, and the next tick still
                // comes at 10 s.
                second.loop().post(
                    [&] { Timer::scheduledTimer(1.0, false, [&](Timer&) { record("handed on"); }); });
            }
        });
    });
    time.advanceSeconds(12);
    // The lock pairs with the one in record, since the workers write events from their own
    // threads.
    std::lock_guard lock(mutex);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, Duration>>{
                          {"tick", seconds(5)}, {"handed on", seconds(6)}, {"tick", seconds(10)}}));
}

// A worker that waits for the calling thread (a synchronous hop to the main thread) finishes
// within the step: the calling thread runs its own loop while it waits for the others.
TEST(RunLoopTest, AWorkerWaitingForTheCallingThreadFinishesWithinTheStep) {
    ManualClockScope time;
    std::atomic<bool> finished{false};
    bool ranOnMain = false;
    Thread worker("worker", [&] {
        Timer::scheduledTimer(2.0, false, [&](Timer&) {
            std::binary_semaphore done{0};
            RunLoop::main().post([&] {
                ranOnMain = RunLoop::isMainThread();
                done.release();
            });
            // This blocks the worker until main runs the posted task. It returns only because
            // advanceSeconds runs main's loop while it waits.
            done.acquire();
            finished = true;
        });
    });
    time.advanceSeconds(2);
    EXPECT_TRUE(finished.load());
    EXPECT_TRUE(ranOnMain);
}

TEST(RunLoopTest, FileDescriptorReadinessReachesItsCallback) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::string received;
    RunLoop& loop = RunLoop::current();
    // id exists before watchFd so the callback can capture it by reference and unwatch itself.
    // That removes the only source, and run returns.
    RunLoop::WatchId id = 0;
    id = loop.watchFd(pipeEnds[0], RunLoop::Readable, [&](unsigned events) {
        EXPECT_TRUE(events & RunLoop::Readable);
        char buffer[16];
        auto count = ::read(pipeEnds[0], buffer, sizeof buffer);
        // A failed read gives -1, which is clamped to 0 so append is never handed a bogus length.
        received.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        loop.unwatchFd(id);
    });
    ASSERT_EQ(::write(pipeEnds[1], "ping", 4), 4);
    loop.run();
    EXPECT_EQ(received, "ping");
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(RunLoopTest, StopFromAnotherThreadEndsRun) {
    Thread stopper("stopper", nullptr, Thread::Lifetime::UntilStopped);
    // The hour-long timer keeps main's loop from running out of sources, so only the stop posted
    // from stopper ends run. It is invalidated afterwards so it does not outlive the test.
    auto keepAlive = Timer::scheduledTimer(3600.0, false, [](Timer&) {});
    stopper.loop().post([] { RunLoop::main().stop(); });
    RunLoop::current().run();
    keepAlive->invalidate();
    SUCCEED();
}

// However a run of the loop ends, what its tasks left to the end of the turn runs once, on the loop's
// thread, after every task that was ready (those the tasks posted included; a stopped loop runs no
// more of them).
TEST(RunLoopTest, WorkLeftToTheEndOfATurnRunsOnceAfterTheTurnsTasks) {
    using Runner = std::function<void(std::function<void()> task)>;
    // Each runner posts the task to the current loop and then turns that loop in its own way.
    const auto onMain = [](auto run) {
        return [run](std::function<void()> task) {
            RunLoop::current().post(std::move(task));
            run(RunLoop::current());
        };
    };
    std::atomic<bool> postedRan{false};
    const struct {
        const char* name;
        Runner runTask;
        bool postedRuns;
    } cases[] = {
        {"runPending", onMain([](RunLoop& loop) { loop.runPending(); }), true},
        {"run, out of sources", onMain([](RunLoop& loop) { loop.run(); }), true},
        {"runUntil a condition", onMain([&](RunLoop& loop) { loop.runUntil([&] { return postedRan.load(); }); }),
         true},
        {"a thread whose loop runs out of sources",
         [](std::function<void()> task) { Thread("turns", [&] { RunLoop::current().post(task); }).join(); }, true},
        {"a queue's worker stopped as the task ends",
         [](std::function<void()> task) {
             Thread worker("turns", nullptr, Thread::Lifetime::UntilStopped);
             worker.loop().post([task] {
                 task();
                 RunLoop::current().stop();
             });
             worker.join();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        postedRan = false;
        std::mutex mutex;
        std::vector<std::string> order;
        std::thread::id taskThread, endThread;
        bool left = true;
        const auto note = [&](const std::string& step) {
            const std::lock_guard lock(mutex);
            order.push_back(step);
        };
        c.runTask([&] {
            taskThread = std::this_thread::get_id();
            // Three callbacks are offered, and the loop quits early if one is refused, so left
            // stays true only if all three were accepted.
            for (int save = 0; save < 3 && left; ++save) {
                // save is captured by value because the loop variable changes before the callbacks
                // run.
                left = RunLoop::atEndOfTurn([&, save] {
                    endThread = std::this_thread::get_id();
                    note("end " + std::to_string(save));
                });
            }
            RunLoop::current().post([&] {
                note("posted");
                postedRan = true;
            });
            note("task");
        });
        EXPECT_TRUE(left);
        // The task comes first, then the task it posted, then the end callbacks in the order they
        // were registered.
        std::vector<std::string> expected{"task", "posted", "end 0", "end 1", "end 2"};
        if (!c.postedRuns)
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(order, expected);
        EXPECT_EQ(endThread, taskThread);
    }
}

TEST(RunLoopTest, NothingIsLeftToTheEndOfATurnWhereNoLoopRunsOne) {
    bool ran = false;
    // The main loop is not running here, so the callback is refused. A plain std::thread has no
    // loop running either.
    EXPECT_FALSE(RunLoop::atEndOfTurn([&] { ran = true; })) << "the main thread, its loop not running";
    std::thread([&] { EXPECT_FALSE(RunLoop::atEndOfTurn([&] { ran = true; })); }).join();
    RunLoop::main().runPending();
    // Running the main loop afterwards shows that a refused callback is dropped, not kept for
    // later.
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace core
