/*
 * Reads the wall clock in milliseconds and adjusts the per-watch unread counts that accounts keep
 * in the store.
 */
#include "simulator/actions/ActionClock.h"

#include "platform/core/Clock.h"

#include <chrono>

namespace simulator {

long long nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(core::wallNow().time_since_epoch()).count();
}

void countUnread(SimulatorStore& store, const std::string& deviceId, long long SimulatorStore::Unread::*count,
                 long long more) {
    for (const std::string& loginId : store.accountsOf(deviceId))
        countAccountUnread(store, loginId, deviceId, count, more);
}

void countAccountUnread(SimulatorStore& store, const std::string& loginId, const std::string& deviceId,
                        long long SimulatorStore::Unread::*count, long long more) {
    for (SimulatorStore::Unread counts : store.unread(loginId)) {
        if (counts.deviceId != deviceId)
            continue;
        // The member pointer picks which count changes: a count of 2 with more 3 becomes 5, while
        // more 0 or below resets it to 0. An account with no entry for the watch is left
        // untouched.
        counts.*count = more > 0 ? counts.*count + more : 0;
        store.setUnread(loginId, counts);
    }
}

} // namespace simulator
