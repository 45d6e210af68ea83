#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <memory>

namespace core {

// Virtual time for tests. advance() moves time forward deadline by deadline: at each due timer the
// clock stops, every run loop is woken, and the calling thread's loop fires what is due on it, so
// timers fire in deadline order and a 20-second time-out takes microseconds.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{} + std::chrono::hours(24 * 365 * 56));

    MonoTime monotonicNow() const override;
    WallTime wallNow() const override;
    bool isManual() const override { return true; }

    void advance(Duration by);
    void setWallTime(WallTime wall);

private:
    std::atomic<Duration::rep> elapsed_{0};
    std::atomic<Duration::rep> wallAtZero_;
};

// Installs a ManualClock for the lifetime of the scope (a test's), restoring the system clock after.
class ManualClockScope {
public:
    ManualClockScope();
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualClock& clock() { return *clock_; }
    void advance(Duration by) { clock_->advance(by); }
    void advanceSeconds(double s) { clock_->advance(seconds(s)); }

private:
    std::shared_ptr<ManualClock> clock_;
};

} // namespace core
