#include "simulator/actions/ActionClock.h"

#include "platform/core/Clock.h"

#include <chrono>

namespace simulator {

long long nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(core::wallNow().time_since_epoch()).count();
}

void countUnread(SimulatorStore& store, const std::string& deviceId, long long SimulatorStore::Unread::*count,
                 long long more) {
    for (const std::string& loginId : store.accountsOf(deviceId)) {
        SimulatorStore::Unread counts{deviceId};
        for (const SimulatorStore::Unread& kept : store.unread(loginId)) {
            if (kept.deviceId == deviceId)
                counts = kept;
        }
        counts.*count = more > 0 ? counts.*count + more : 0;
        store.setUnread(loginId, counts);
    }
}

} // namespace simulator
