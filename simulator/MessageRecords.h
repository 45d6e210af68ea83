#pragma once

#include "simulator/SimulatorStore.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

// The service's record of messages about a watch (binding requests and answers, updates,
// synchronisations, alarms, announcements, school-guardian events), kept in the simulator's state as
// one pending "List" entry per account bound to the watch, handed out once by that account's next
// "GetMessage". Each entry raises the account's unread message count, which its home poll turns into
// a refresh.
class MessageRecords {
public:
    explicit MessageRecords(SimulatorStore& store);

    // An entry about the watch, stamped now, for every account bound to it; nothing for an unknown watch.
    std::optional<nlohmann::json> add(const std::string& deviceId, int type, const std::string& content,
                                      const std::string& message);
    // The same for one account only (a binding request is the administrator's to answer).
    std::optional<nlohmann::json> addFor(const std::string& loginId, const std::string& deviceId, int type,
                                         const std::string& content, const std::string& message);
    // The entries not yet handed to the account for the watch, oldest first; handed out now.
    nlohmann::json take(const std::string& loginId, const std::string& deviceId);

private:
    std::optional<nlohmann::json> addForAccounts(const std::vector<std::string>& loginIds,
                                                 const std::string& deviceId, int type,
                                                 const std::string& content, const std::string& message);

    SimulatorStore& store_;
};

} // namespace simulator
