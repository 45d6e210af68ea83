#pragma once

#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace core {

class RunLoop;

// A one-shot or repeating timer on the run loop of the thread that schedules it. The loop holds the
// timer, and the timer its callback (with whatever target it captures), until it has fired once
// (one-shot) or is invalidated; a loop that ends invalidates the timers still on it.
//
// Threads: the callback runs on the scheduling thread, which must run its loop. Invalidate on that
// same thread (the callback included); from any other thread, post the invalidation to the timer's
// loop. Only there is it certain that the callback is not running and never runs again, and that the
// target the callback captured is released on its own thread. isValid, interval, repeats and
// fireDate may be read from any thread.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(Duration interval, bool repeats, Callback callback);
    static std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats, Callback callback) {
        return scheduledTimer(seconds(intervalSeconds), repeats, std::move(callback));
    }

    // Stops the timer and lets go of its callback; on the timer's own thread (see above), also from
    // its callback.
    void invalidate();
    bool isValid() const { return valid_.load(); }
    Duration interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    MonoTime fireDate() const;

private:
    friend class RunLoop;

    Timer(Duration interval, bool repeats, Callback callback);
    // Runs the callback and answers the next deadline, if any (the loop's firing of a due timer).
    bool fireAndReschedule(MonoTime now, MonoTime& next);

    Duration interval_;
    bool repeats_;
    std::atomic<bool> valid_{true};
    mutable std::mutex mutex_;
    MonoTime fireDate_{};
    std::shared_ptr<Callback> callback_;
    std::weak_ptr<RunLoop> loop_;
};

} // namespace core
