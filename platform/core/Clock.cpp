#include "platform/core/Clock.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace core {
namespace {

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

// The installed clock; a plain pointer read on every "now" keeps the hot path lock-free. Every clock
// ever installed is kept alive for the rest of the process, because a worker thread may still be
// reading the previous one at the moment a test swaps it.
std::atomic<Clock*> installedClock{nullptr};
std::vector<std::shared_ptr<Clock>>& installedClocks() {
    static auto* clocks = new std::vector<std::shared_ptr<Clock>>(); // never destroyed
    return *clocks;
}

} // namespace

Clock& Clock::current() {
    if (Clock* clock = installedClock.load(std::memory_order_acquire)) {
        return *clock;
    }
    static SystemClock* systemClock = new SystemClock();
    return *systemClock;
}

void Clock::install(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex());
    installedClock.store(clock.get(), std::memory_order_release);
    if (clock) {
        installedClocks().push_back(std::move(clock));
    }
}

MonoTime SystemClock::monotonicNow() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

WallTime SystemClock::wallNow() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

} // namespace core
