#pragma once

#include "simulator/SimulatorStore.h"

#include <string>

namespace simulator {

// What the service's later answers (a photo taken, an operator's reply, an answered feedback) are
// timed and counted by: the service's clock in milliseconds, and the unread counts the next poll
// reports.

// Wall time in milliseconds since the epoch, on core::Clock (virtual in tests).
long long nowMilliseconds();

// Adds `more` to one unread count of the watch for every account bound to it; 0 or less clears it.
void countUnread(SimulatorStore& store, const std::string& deviceId, long long SimulatorStore::Unread::*count,
                 long long more);
// The same for one account, when the watch is bound to it.
void countAccountUnread(SimulatorStore& store, const std::string& loginId, const std::string& deviceId,
                        long long SimulatorStore::Unread::*count, long long more);

} // namespace simulator
