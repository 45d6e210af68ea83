#pragma once

#include <string>

namespace simulator {

class SimulatorStore;

// The short messages that the watches' SIM cards receive, kept in a table of the service's state.
// An operator's answer to a query sent by "SaveDeviceSMS" arrives kShortMessageAnswerSeconds later
// (the service's clock): the account's next poll finds it arrived and counts it unread.
constexpr int kShortMessageAnswerSeconds = 10;

// A message received by the watch now, unread until "GetDeviceSMS" delivers it.
void addReceivedShortMessage(SimulatorStore& store, const std::string& deviceId, const std::string& phone,
                             const std::string& text);
// Moves the answers now due for the account's watches into their lists and counts them unread.
void deliverDueShortMessages(SimulatorStore& store, const std::string& loginId);

} // namespace simulator
