#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <memory>

namespace core {

// Virtual time for tests. advance() moves time forward deadline by deadline: at each due timer the
// clock stops, every run loop is woken, and time moves on only once every loop is idle again (what
// was due has fired, and what that handed to other loops has run), so timers on every thread fire
// in deadline order and a 20-second time-out takes microseconds. The calling thread runs its own
// loop meanwhile. Replies from a peer over a socket are not waited for: a test waits for a reply
// (RunLoop::runUntil) before it lets time pass beyond it.
//
// Threads: the readings and setWallTime may come from any thread. advance() is called by one thread
// at a time, the test's own, and never from inside a task or timer of a loop (it runs that thread's
// loop itself). Destruction: an installed clock is kept by Clock::install for the rest of the
// process, since a worker may still be reading it when a test installs the next one.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{} + std::chrono::hours(24 * 365 * 56));

    MonoTime monotonicNow() const override;
    WallTime wallNow() const override;
    bool isManual() const override { return true; }

    void advance(Duration by);
    void setWallTime(WallTime wall);

private:
    void moveTo(MonoTime instant);

    std::atomic<Duration::rep> elapsed_{0};
    std::atomic<Duration::rep> wallAtZero_;
};

// Installs a ManualClock for the lifetime of the scope (a test's), restoring the system clock after.
// Created and destroyed on the test's thread; one scope at a time.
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
