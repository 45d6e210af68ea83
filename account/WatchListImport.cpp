/*
 * Turns device-list JSON entries into WatchRows before any transaction, then writes them inside
 * DataManager::inTransaction. The helpers store, resetTables, replace and removeWatch combine
 * their results as call() && result, so every write runs even after one fails and the result only
 * turns false. replace sets aside pending-association contacts and removes old rows by bind number
 * and device id. It then stores the new rows and re-adds those contacts. The re-import calls drop
 * watches released since the request and pick the current watch afterwards.
 */
#include "account/WatchListImport.h"

#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "screenkit/PendingAssociationRow.h"
#include "screenkit/WatchRecords.h"
#include "screenkit/WatchRelease.h"
#include "store/DataManager.h"

#include <set>
#include <utility>

namespace {

using nlohmann::json;
using Text = std::optional<std::string>;

// Answers the nested object, or the fallback when the key is missing or not an object:
// "DeviceSet": null gives the empty object.
const json& nested(const json& entry, const char* key, const json& fallback) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_object() ? *found : fallback;
}

// The rows of one entry, built before the store's queue is entered, so that the transaction holds
// the queue only while it writes.
struct WatchRows {
    DeviceModel watch;
    DeviceSetModel settings;
    std::vector<ContactModel> contacts;
    LocationModel state;
};

std::optional<WatchRows> rowsOf(const json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    // A static empty object, so the reference nested returns stays valid after rowsOf returns.
    static const json none = json::object();
    WatchRows rows;
    rows.watch = watchRecord(entry);
    // Settings and contacts are keyed by the bind number, the last state by the device id.
    rows.settings = settingsRecord(rows.watch.BindNumber, nested(entry, "DeviceSet", none));
    const auto contacts = entry.find("ContactArr");
    if (contacts != entry.end() && contacts->is_array()) {
        for (const json& item : *contacts) {
            // Non-object items are skipped; a missing or non-array ContactArr leaves the contact
            // list empty.
            if (item.is_object())
                rows.contacts.push_back(contactRecord(rows.watch.BindNumber, item));
        }
    }
    rows.state = stateRecord(rows.watch.DeviceID, nested(entry, "DeviceState", none));
    return rows;
}

std::vector<WatchRows> rowsOf(const std::vector<json>& entries) {
    std::vector<WatchRows> all;
    all.reserve(entries.size());
    for (const json& entry : entries) {
        if (auto rows = rowsOf(entry))
            all.push_back(std::move(*rows));
    }
    return all;
}

// The four operations of one entry, in the order the import makes them.
bool store(DataManager& manager, const WatchRows& rows) {
    // Each call comes before && so a failure never skips a later write: if addFavourite fails, the
    // settings, contacts and state are still added and the answer is false.
    bool stored = manager.addFavourite(rows.watch);
    stored = manager.addDeviceSetTable(rows.settings) && stored;
    for (const ContactModel& contact : rows.contacts)
        stored = manager.addContactTable(contact) && stored;
    return manager.addLocationDeviceID(rows.state) && stored;
}

bool resetTables(DataManager& manager, bool withFriendList) {
    bool reset = manager.createDeviceTable();
    reset = manager.createContactTable() && reset;
    if (withFriendList)
        reset = manager.createFriendListTable() && reset;
    reset = manager.createDeviceSetTable() && reset;
    reset = manager.createAudioTable() && reset;
    reset = manager.createMessageRecord() && reset;
    reset = manager.createShortMessage() && reset;
    // Dropping before creating is what empties the last-state table; the other create calls leave
    // existing tables as they are.
    reset = manager.dropLocation() && reset;
    reset = manager.createLocation() && reset;
    return manager.createLocationCache() && reset;
}

// Removes the watch's profile, settings and phone book, keeping aside its pending-association rows.
bool removeWatch(DataManager& manager, const Text& bindNumber, std::vector<ContactModel>& pending) {
    // Collected before removeContactTable runs, so replace can add them back afterwards.
    for (ContactModel& contact : manager.isSelectContactTable(bindNumber)) {
        if (PendingAssociationRow::isPending(contact))
            pending.push_back(std::move(contact));
    }
    bool removed = manager.removeFavourite(bindNumber);
    removed = manager.deleDeviceSetItem(bindNumber) && removed;
    return manager.removeContactTable(bindNumber) && removed;
}

bool replace(DataManager& manager, const WatchRows& rows) {
    const Text& bindNumber = rows.watch.BindNumber;
    const Text& deviceId = rows.watch.DeviceID;
    std::vector<ContactModel> pending;
    bool stored = true;
    // Without a bind number nothing is removed by number; removal by device id below still runs.
    if (bindNumber)
        stored = removeWatch(manager, bindNumber, pending);
    if (deviceId) {
        // Stored watches with this device id under another bind number are removed too, and their
        // pending rows kept.
        for (const DeviceModel& stale : manager.isSelectFaWithDevice(deviceId))
            stored = removeWatch(manager, stale.BindNumber, pending) && stored;
        stored = manager.deleteLocationWithDeviceID(deviceId) && stored;
    }
    stored = store(manager, rows) && stored;
    // The request still waits for an answer: the watch keeps the row under its bind number.
    for (ContactModel& contact : pending) {
        // Pending rows move to the new bind number; when the entry has none they keep their old
        // one.
        if (bindNumber)
            contact.BindNumber = bindNumber;
        stored = manager.addContactTable(contact) && stored;
    }
    return stored;
}

} // namespace

bool WatchListImport::importDeviceList(DataManager& manager, const json& entry) {
    const auto rows = rowsOf(entry);
    // A non-object entry counts as success and opens no transaction.
    if (!rows)
        return true;
    bool stored = false;
    // stored starts false, so the answer is true only when the transaction succeeded and the
    // lambda ran and stored every row.
    return manager.inTransaction([&] { stored = store(manager, *rows); }) && stored;
}

bool WatchListImport::replaceWatchList(DataManager& manager, const std::vector<json>& entries,
                                       bool withFriendList) {
    // Every entry is converted before the transaction, so the queue is held only for writing.
    const std::vector<WatchRows> all = rowsOf(entries);
    bool stored = false;
    return manager.inTransaction([&] {
        stored = resetTables(manager, withFriendList);
        for (const WatchRows& rows : all)
            stored = store(manager, rows) && stored;
    }) && stored;
}

bool WatchListImport::replaceDeviceListEntry(DataManager& manager, const json& entry) {
    const auto rows = rowsOf(entry);
    if (!rows)
        return true;
    bool stored = false;
    return manager.inTransaction([&] { stored = replace(manager, *rows); }) && stored;
}

std::optional<DeviceModel> WatchListImport::reimportSelectedDevice(DataManager& manager, const json& reply,
                                                                   const std::string& selectDeviceID,
                                                                   std::uint64_t releasesWhenAsked) {
    return reimportChangedDevices(manager, reply, {selectDeviceID}, selectDeviceID, releasesWhenAsked);
}

std::optional<DeviceModel>
WatchListImport::reimportChangedDevices(DataManager& manager, const json& reply,
                                        const std::vector<std::string>& changedDeviceIds,
                                        const std::string& selectDeviceID, std::uint64_t releasesWhenAsked) {
    std::set<long long> changed;
    for (const std::string& deviceId : changedDeviceIds) {
        // Ids of watches released since the request drop out; the others are kept as integer
        // values.
        if (!WatchRelease::releasedSince(releasesWhenAsked, deviceId))
            changed.insert(core::leadingInteger(deviceId));
    }
    std::vector<WatchRows> replacements;
    for (const json& entry : deviceEntries(reply)) {
        const auto id = entry.find("DeviceID");
        // Entries without a DeviceID, or whose id is not among the changed ones, are skipped.
        if (id == entry.end() || !changed.contains(net::jsonInteger(*id)))
            continue;
        if (auto rows = rowsOf(entry))
            replacements.push_back(std::move(*rows));
    }
    std::vector<DeviceModel> stored;
    // The transaction's and replace's results are ignored; only the watch read back decides the
    // answer.
    manager.inTransaction([&] {
        for (const WatchRows& rows : replacements)
            replace(manager, rows);
        // Looked up by selectDeviceID as given, not by its integer value, inside the same
        // transaction so the new rows are seen.
        stored = manager.isSelectFaWithDevice(selectDeviceID);
    });
    if (stored.empty())
        return std::nullopt;
    // When several stored watches share the id, the first becomes current.
    core::UserSettings::shared().set("binnumber", stored.front().BindNumber);
    return stored.front();
}

bool WatchListImport::removeDevice(DataManager& manager, const std::string& deviceId) {
    // Matches every stored watch by integer value; the removals' own results are ignored, and the
    // answer only tells whether one matched.
    const long long removed = core::leadingInteger(deviceId);
    bool found = false;
    manager.inTransaction([&] {
        for (const DeviceModel& watch : manager.getAllFavourie()) {
            // A watch without a DeviceID is compared as an empty string.
            if (core::leadingInteger(watch.DeviceID.value_or("")) != removed)
                continue;
            found = true;
            manager.removeFavourite(watch.BindNumber);
            manager.deleDeviceSetItem(watch.BindNumber);
            manager.removeContactTable(watch.BindNumber);
            manager.deleteLocationWithDeviceID(watch.DeviceID);
        }
    });
    return found;
}

bool WatchListImport::resetWatchTables(DataManager& manager, bool withFriendList) {
    bool reset = false;
    return manager.inTransaction([&] { reset = resetTables(manager, withFriendList); }) && reset;
}

std::vector<json> WatchListImport::deviceEntries(const json& reply) {
    std::vector<json> entries;
    // A non-object reply, or a missing or non-array deviceList, gives no entries.
    const auto list = reply.is_object() ? reply.find("deviceList") : reply.end();
    if (!reply.is_object() || list == reply.end() || !list->is_array())
        return entries;
    for (const json& entry : *list) {
        if (entry.is_object())
            entries.push_back(entry);
    }
    return entries;
}
