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
// (one-shot) or is invalidated.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduledTimer(Duration interval, bool repeats, Callback callback);
    static std::shared_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats, Callback callback) {
        return scheduledTimer(seconds(intervalSeconds), repeats, std::move(callback));
    }

    // Stops the timer and lets go of its callback; safe from the timer's own callback.
    void invalidate();
    bool isValid() const { return valid_.load(); }
    Duration interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    MonoTime fireDate() const;

    // For the run loop: runs the callback and answers the next deadline, if any.
    bool fireAndReschedule(MonoTime now, MonoTime& next);

private:
    Timer(Duration interval, bool repeats, Callback callback);

    Duration interval_;
    bool repeats_;
    std::atomic<bool> valid_{true};
    mutable std::mutex mutex_;
    MonoTime fireDate_{};
    std::shared_ptr<Callback> callback_;
    std::weak_ptr<RunLoop> loop_;
};

} // namespace core
