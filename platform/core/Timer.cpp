/*
 * Implements timers on the run loop of the calling thread. scheduledTimer sets the first deadline
 * one interval from now and hands the timer to that loop, which calls fireAndReschedule once the
 * deadline is due. invalidate clears the valid flag and the callback under the mutex, then asks
 * the loop, if it still exists, to drop the timer.
 */
#include "platform/core/Timer.h"

#include "platform/core/RunLoop.h"

namespace core {

Timer::Timer(Duration interval, bool repeats, Callback callback)
    : interval_(std::max(interval, Duration::zero())), repeats_(repeats),
      callback_(std::make_shared<Callback>(std::move(callback))) {}

std::shared_ptr<Timer> Timer::scheduledTimer(Duration interval, bool repeats, Callback callback) {
    auto timer = std::shared_ptr<Timer>(new Timer(interval, repeats, std::move(callback)));
    RunLoop& loop = RunLoop::current();
    timer->fireDate_ = monotonicNow() + timer->interval_;
    timer->loop_ = loop.weak_from_this();
    loop.addTimer(RunLoopHookKey{}, timer);
    return timer;
}

MonoTime Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

void Timer::invalidate() {
    std::shared_ptr<Callback> dropped;
    {
        std::lock_guard lock(mutex_);
        // Only the first call gets past here, so a second invalidate, even from inside the
        // callback, does nothing.
        if (!valid_.exchange(false)) {
            return;
        }
        dropped = std::move(callback_);
    }
    if (auto loop = loop_.lock()) {
        loop->removeTimer(RunLoopHookKey{}, this);
    }
}

bool Timer::fireAndReschedule(MonoTime now, MonoTime& next) {
    std::shared_ptr<Callback> callback;
    {
        std::lock_guard lock(mutex_);
        if (!valid_.load()) {
            return false;
        }
        callback = callback_; // a callback that invalidates its timer keeps running on this copy
    }
    // A one-shot timer is invalidated before its callback runs, so the loop drops it, while the
    // copy taken above still lets the callback run.
    if (!repeats_) {
        invalidate();
    }
    (*callback)(*this);
    if (!repeats_ || !valid_.load()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    const Duration step = interval_ > Duration::zero() ? interval_ : std::chrono::milliseconds(1);
    fireDate_ += step;
    // Example: with a 10 ms interval, a deadline of 100 and a late firing at now=135, the deadline
    // becomes 110, then 120, 130 and 140, so the next deadline is 140.
    while (fireDate_ <= now) {
        fireDate_ += step; // missed firings are skipped, not queued
    }
    next = fireDate_;
    return true;
}

} // namespace core
