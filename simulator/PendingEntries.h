#pragma once

#include "simulator/SimulatorStore.h"

#include <nlohmann/json.hpp>
#include <string>

namespace simulator {

// Entries about a watch kept for each account bound to it until that account's next request for
// them hands them out: the chat's "VoiceList" entries (ChatMessages) and the message record's "List"
// entries (MessageRecords), each in a table of the same shape.
enum class PendingTable { Chat, Message };

void addPendingEntry(SimulatorStore& store, PendingTable table, const std::string& loginId,
                     const std::string& deviceId, const nlohmann::json& entry);
// The account's entries for the watch, oldest first; they are handed out now.
nlohmann::json takePendingEntries(SimulatorStore& store, PendingTable table, const std::string& loginId,
                                  const std::string& deviceId);

} // namespace simulator
