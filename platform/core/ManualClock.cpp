#include "platform/core/ManualClock.h"

#include "platform/core/RunLoop.h"

namespace core {
namespace {

// Only a guard against a thread that never comes back (blocked for good inside a task): time then
// moves on without it rather than the test hanging.
constexpr auto kStuckThreadLimit = std::chrono::seconds(10);
// How often the calling thread looks again while it runs its own loop's work.
constexpr auto kLookAgain = std::chrono::milliseconds(1);

bool othersIdle(RunLoopHookKey key) {
    for (const auto& loop : RunLoop::allLoops(key)) {
        if (!loop->isCurrent() && !loop->isIdle(key)) {
            return false;
        }
    }
    return true;
}

// Waits until every other loop has fired what is due and run what that handed to it, and this
// thread's loop has nothing left due. The calling thread keeps running its own loop meanwhile, since
// a worker may be waiting for it (a synchronous hop to the main thread).
void settle(RunLoopHookKey key, RunLoop& here) {
    const auto giveUp = std::chrono::steady_clock::now() + kStuckThreadLimit;
    const auto settled = [key, &here] { return othersIdle(key) && !here.hasWorkDue(key); };
    here.runPending();
    while (!settled() && std::chrono::steady_clock::now() < giveUp) {
        here.runOnce(kLookAgain);
    }
}

} // namespace

ManualClock::ManualClock(WallTime start) : wallAtZero_(start.time_since_epoch().count()) {}

MonoTime ManualClock::monotonicNow() const {
    return MonoTime{} + Duration(elapsed_.load());
}

WallTime ManualClock::wallNow() const {
    return WallTime{} + Duration(wallAtZero_.load() + elapsed_.load());
}

void ManualClock::setWallTime(WallTime wall) {
    wallAtZero_.store(wall.time_since_epoch().count() - elapsed_.load());
}

void ManualClock::moveTo(MonoTime instant) {
    elapsed_.store(instant.time_since_epoch().count());
    const RunLoopHookKey key;
    for (const auto& loop : RunLoop::allLoops(key)) {
        loop->wakeUp(key);
    }
}

void ManualClock::advance(Duration by) {
    const MonoTime target = monotonicNow() + by;
    const RunLoopHookKey key;
    RunLoop& here = RunLoop::current();
    settle(key, here); // what is already under way ends at the present instant
    for (;;) {
        const MonoTime now = monotonicNow();
        std::optional<MonoTime> next;
        for (const auto& loop : RunLoop::allLoops(key)) {
            if (auto deadline = loop->nextTimerDeadlineAfter(key, now); deadline && *deadline <= target) {
                next = next ? std::min(*next, *deadline) : *deadline;
            }
        }
        if (!next) {
            break;
        }
        moveTo(*next);
        settle(key, here);
    }
    moveTo(target);
    settle(key, here);
}

ManualClockScope::ManualClockScope() : clock_(std::make_shared<ManualClock>()) {
    Clock::install(clock_);
}

ManualClockScope::~ManualClockScope() {
    Clock::install(nullptr);
}

} // namespace core
