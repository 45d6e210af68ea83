#include "platform/core/ManualClock.h"

#include "platform/core/RunLoop.h"

#include <thread>

namespace core {
namespace {

// After each step, how long (real time) to let other threads fire what became due on their loops,
// so that timers on different threads still fire in deadline order.
constexpr auto kSettleLimit = std::chrono::milliseconds(500);

bool othersSettled(MonoTime now) {
    for (const auto& loop : RunLoop::allLoops()) {
        if (loop->isCurrent() || !loop->isRunning()) {
            continue;
        }
        if (auto next = loop->nextTimerDeadline(); next && *next <= now) {
            return false;
        }
    }
    return true;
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

void ManualClock::advance(Duration by) {
    const MonoTime target = monotonicNow() + by;
    RunLoop& here = RunLoop::current();
    here.runPending();
    for (;;) {
        const MonoTime now = monotonicNow();
        std::optional<MonoTime> next;
        for (const auto& loop : RunLoop::allLoops()) {
            if (auto deadline = loop->nextTimerDeadlineAfter(now); deadline && *deadline <= target) {
                next = next ? std::min(*next, *deadline) : *deadline;
            }
        }
        if (!next) {
            break;
        }
        elapsed_.store(next->time_since_epoch().count());
        for (const auto& loop : RunLoop::allLoops()) {
            loop->wakeUp();
        }
        here.runPending();
        const auto settleBy = std::chrono::steady_clock::now() + kSettleLimit;
        while (!othersSettled(*next) && std::chrono::steady_clock::now() < settleBy) {
            std::this_thread::yield();
        }
    }
    elapsed_.store(target.time_since_epoch().count());
    for (const auto& loop : RunLoop::allLoops()) {
        loop->wakeUp();
    }
    here.runPending();
}

ManualClockScope::ManualClockScope() : clock_(std::make_shared<ManualClock>()) {
    Clock::install(clock_);
}

ManualClockScope::~ManualClockScope() {
    Clock::install(nullptr);
}

} // namespace core
