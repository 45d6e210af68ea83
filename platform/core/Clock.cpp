#include "platform/core/Clock.h"

#include <atomic>
#include <mutex>

namespace core {
namespace {

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

// The installed clock; a plain pointer read on every "now" keeps the hot path lock-free, while the
// shared_ptr below keeps it alive.
std::atomic<Clock*> installedClock{nullptr};
std::shared_ptr<Clock>& installedOwner() {
    static auto* owner = new std::shared_ptr<Clock>(); // never destroyed: threads may read it at exit
    return *owner;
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
    installedOwner() = std::move(clock);
}

MonoTime SystemClock::monotonicNow() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

WallTime SystemClock::wallNow() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

} // namespace core
