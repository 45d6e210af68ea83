/*
 * Turns an event about a watch into one message-record entry and queues a copy for each chosen
 * account in the message pending table, raising that account's unread count; take empties the
 * queue for one account and watch. add and addFor only choose the accounts, and both go through
 * addForAccounts.
 */
#include "simulator/MessageRecords.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "simulator/PendingEntries.h"
#include "simulator/actions/ActionClock.h"

namespace simulator {

using nlohmann::json;

MessageRecords::MessageRecords(SimulatorStore& store) : store_(store) {}

std::optional<json> MessageRecords::add(const std::string& deviceId, int type, const std::string& content,
                                        const std::string& message) {
    return addForAccounts(store_.accountsOf(deviceId), deviceId, type, content, message);
}

std::optional<json> MessageRecords::addFor(const std::string& loginId, const std::string& deviceId, int type,
                                           const std::string& content, const std::string& message) {
    return addForAccounts({loginId}, deviceId, type, content, message);
}

std::optional<json> MessageRecords::addForAccounts(const std::vector<std::string>& loginIds,
                                                   const std::string& deviceId, int type,
                                                   const std::string& content, const std::string& message) {
    // An unknown watch stores nothing and raises no count.
    if (!store_.device(deviceId))
        return std::nullopt;
    // Built once, so every account gets the same CreateTime; Type is text, so 120 is stored as
    // "120".
    const json entry = {{"Type", std::to_string(type)},
                        {"DeviceID", deviceId},
                        {"Content", content},
                        {"Message", message},
                        {"CreateTime", core::formatDate(core::wallNow(), "yyyy/MM/dd HH:mm:ss")}};
    // With no accounts bound, the entry is still returned but nothing is stored.
    for (const std::string& loginId : loginIds) {
        addPendingEntry(store_, PendingTable::Message, loginId, deviceId, entry);
        countAccountUnread(store_, loginId, deviceId, &SimulatorStore::Unread::message, 1);
    }
    return entry;
}

json MessageRecords::take(const std::string& loginId, const std::string& deviceId) {
    json list = takePendingEntries(store_, PendingTable::Message, loginId, deviceId);
    // Runs after the entries are taken, passing 0 for the account's unread message count on this
    // watch.
    countAccountUnread(store_, loginId, deviceId, &SimulatorStore::Unread::message, 0);
    return list;
}

} // namespace simulator
