/*
 * Tests Timer against a manual clock held by the fixture. A timer fires only when
 * time.advanceSeconds moves past its deadline. Callbacks run in deadline order and see the clock
 * at their own deadline. A timer keeps its callback's captures alive until it fires once, is
 * invalidated, or its thread's loop ends.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

class TimerTest : public ::testing::Test {
protected:
    // Every test advances this clock itself, so firing is checked between advances and not against
    // wall time.
    ManualClockScope time;
};

TEST_F(TimerTest, OneShotFiresOnlyOnceTheClockHasPassedItsInterval) {
    int fired = 0;
    auto timer = Timer::scheduledTimer(20.0, false, [&](Timer&) { ++fired; });
    time.advanceSeconds(19.999);
    EXPECT_EQ(fired, 0);
    // 19.999 + 0.001 reaches exactly 20, and the deadline fires on reaching it, not only after
    // passing it.
    time.advanceSeconds(0.001);
    EXPECT_EQ(fired, 1);
    time.advanceSeconds(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, RepeatingTimerFiresOncePerInterval) {
    int fired = 0;
    auto timer = Timer::scheduledTimer(5.0, true, [&](Timer&) { ++fired; });
    time.advanceSeconds(4.9);
    EXPECT_EQ(fired, 0);
    time.advanceSeconds(20.1);
    // 4.9 + 20.1 = 25 seconds at a 5-second interval: fires at 5, 10, 15, 20 and 25, one each even
    // though most came within a single advance.
    EXPECT_EQ(fired, 5);
    timer->invalidate();
    time.advanceSeconds(60);
    EXPECT_EQ(fired, 5);
}

TEST_F(TimerTest, TimersFireInDeadlineOrderWithinOneAdvance) {
    std::vector<std::string> order;
    auto late = Timer::scheduledTimer(3.0, false, [&](Timer&) { order.push_back("3s"); });
    auto repeating = Timer::scheduledTimer(2.0, true, [&](Timer&) { order.push_back("every 2s"); });
    auto early = Timer::scheduledTimer(1.0, false, [&](Timer&) { order.push_back("1s"); });
    time.advanceSeconds(4.5);
    repeating->invalidate();
    // Within 4.5 seconds the deadlines are 1, 2, 3 and 4, the repeating timer taking 2 and 4; they
    // interleave by time, not by scheduling order.
    EXPECT_EQ(order, (std::vector<std::string>{"1s", "every 2s", "3s", "every 2s"}));
}

TEST_F(TimerTest, ACallbackSeesTheClockAtItsOwnDeadline) {
    MonoTime seen{};
    const MonoTime start = monotonicNow();
    auto timer = Timer::scheduledTimer(7.0, false, [&](Timer&) { seen = monotonicNow(); });
    time.advanceSeconds(60);
    // The clock moves 60 seconds in one advance, yet the callback sees only 7 elapsed.
    EXPECT_EQ(seen - start, seconds(7.0));
}

TEST_F(TimerTest, TimerHoldsItsTargetUntilItEnds) {
    auto target = std::make_shared<int>(42);
    std::weak_ptr<int> watch = target;
    // The returned timer is dropped here, yet the timer still fires, so something other than the
    // caller keeps it scheduled.
    Timer::scheduledTimer(1.0, false, [target](Timer&) {});
    target.reset();
    EXPECT_FALSE(watch.expired()) << "a scheduled timer keeps what it will call";
    time.advanceSeconds(1);
    EXPECT_TRUE(watch.expired()) << "a fired one-shot timer lets go";

    auto repeatingTarget = std::make_shared<int>(7);
    std::weak_ptr<int> repeatingWatch = repeatingTarget;
    auto repeating = Timer::scheduledTimer(1.0, true, [repeatingTarget](Timer&) {});
    repeatingTarget.reset();
    time.advanceSeconds(3);
    EXPECT_FALSE(repeatingWatch.expired());
    repeating->invalidate();
    EXPECT_TRUE(repeatingWatch.expired());
}

TEST_F(TimerTest, ATimerLeftOnAnEndingLoopLetsGoOfItsTarget) {
    // A target that holds the timer that holds it, as a request holds its own time-out: only the
    // timer's end breaks the circle.
    struct Target {
        std::shared_ptr<Timer> timeOut;
    };
    std::weak_ptr<Target> watch;
    std::shared_ptr<Timer> left;
    {
        Thread worker(
            "worker",
            [&] {
                auto target = std::make_shared<Target>();
                watch = target;
                // The timer captures target, and target holds the timer, so neither is freed by
                // reference counting alone.
                target->timeOut = Timer::scheduledTimer(20.0, false, [target](Timer&) {});
                left = target->timeOut;
            },
            Thread::Lifetime::UntilStopped);
        // The loop is stopped long before the 20-second deadline, so the timer never fires and
        // only the loop's end can release it.
        worker.stop();
        worker.join();
    }
    EXPECT_TRUE(watch.expired()) << "the loop ended before the timer fired";
    EXPECT_FALSE(left->isValid());
}

TEST_F(TimerTest, ATimerMayInvalidateItselfFromItsCallback) {
    int fired = 0;
    // Invalidating at the second firing stops the rest, although the 10-second advance would
    // otherwise give ten.
    Timer::scheduledTimer(1.0, true, [&](Timer& self) {
        if (++fired == 2) {
            self.invalidate();
        }
    });
    time.advanceSeconds(10);
    EXPECT_EQ(fired, 2);
}

} // namespace
} // namespace core
