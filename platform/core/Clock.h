#pragma once

#include <chrono>
#include <memory>

namespace core {

using Duration = std::chrono::nanoseconds;
// Monotonic instants order timers; wall instants are "now" for dates and texts.
using MonoTime = std::chrono::time_point<std::chrono::steady_clock, Duration>;
using WallTime = std::chrono::time_point<std::chrono::system_clock, Duration>;

constexpr Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}

// Every timer and every "now" reads the installed clock. Production runs on the system clock;
// tests install a ManualClock and advance it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual MonoTime monotonicNow() const = 0;
    virtual WallTime wallNow() const = 0;
    // True when time moves only when told to: run loops then never wait for a deadline in real time.
    virtual bool isManual() const { return false; }

    static Clock& current();
    // Installs a clock for the whole process; null restores the system clock.
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    MonoTime monotonicNow() const override;
    WallTime wallNow() const override;
};

inline MonoTime monotonicNow() { return Clock::current().monotonicNow(); }
inline WallTime wallNow() { return Clock::current().wallNow(); }

} // namespace core
