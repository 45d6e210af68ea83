#include "account/WatchListImport.h"

#include "account/WatchRecords.h"

#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "store/DataManager.h"

namespace {

using nlohmann::json;
using Text = std::optional<std::string>;

const json& nested(const json& entry, const char* key, const json& fallback) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_object() ? *found : fallback;
}

} // namespace

void WatchListImport::importDeviceList(DataManager& manager, const json& entry) {
    if (!entry.is_object())
        return;
    static const json none = json::object();
    const DeviceModel watch = watchRecord(entry);
    manager.addFavourite(watch);
    manager.addDeviceSetTable(settingsRecord(watch.BindNumber, nested(entry, "DeviceSet", none)));
    const auto contacts = entry.find("ContactArr");
    if (contacts != entry.end() && contacts->is_array()) {
        for (const json& item : *contacts) {
            if (item.is_object())
                manager.addContactTable(contactRecord(watch.BindNumber, item));
        }
    }
    manager.addLocationDeviceID(stateRecord(watch.DeviceID, nested(entry, "DeviceState", none)));
}

void WatchListImport::replaceDeviceListEntry(DataManager& manager, const json& entry) {
    if (!entry.is_object())
        return;
    const Text bindNumber = net::jsonText(entry, "BindNumber");
    const Text deviceId = net::jsonText(entry, "DeviceID");
    if (bindNumber) {
        manager.removeFavourite(bindNumber);
        manager.deleDeviceSetItem(bindNumber);
        manager.removeContactTable(bindNumber);
    }
    if (deviceId) {
        for (const DeviceModel& stale : manager.isSelectFaWithDevice(deviceId)) {
            manager.removeFavourite(stale.BindNumber);
            manager.deleDeviceSetItem(stale.BindNumber);
            manager.removeContactTable(stale.BindNumber);
        }
        manager.deleteLocationWithDeviceID(deviceId);
    }
    importDeviceList(manager, entry);
}

std::optional<DeviceModel> WatchListImport::reimportSelectedDevice(DataManager& manager, const json& reply,
                                                                   const std::string& selectDeviceID) {
    const long long selected = core::leadingInteger(selectDeviceID);
    for (const json& entry : deviceEntries(reply)) {
        const auto id = entry.find("DeviceID");
        if (id != entry.end() && net::jsonInteger(*id) == selected)
            replaceDeviceListEntry(manager, entry);
    }
    const std::vector<DeviceModel> stored = manager.isSelectFaWithDevice(selectDeviceID);
    if (stored.empty())
        return std::nullopt;
    core::UserSettings::shared().set("binnumber", stored.front().BindNumber);
    return stored.front();
}

void WatchListImport::resetWatchTables(DataManager& manager, bool withFriendList) {
    manager.createDeviceTable();
    manager.createContactTable();
    if (withFriendList)
        manager.createFriendListTable();
    manager.createDeviceSetTable();
    manager.createAudioTable();
    manager.createMessageRecord();
    manager.createShortMessage();
    manager.dropLocation();
    manager.createLocation();
    manager.createLocationCache();
}

std::vector<json> WatchListImport::deviceEntries(const json& reply) {
    std::vector<json> entries;
    const auto list = reply.is_object() ? reply.find("deviceList") : reply.end();
    if (!reply.is_object() || list == reply.end() || !list->is_array())
        return entries;
    for (const json& entry : *list) {
        if (entry.is_object())
            entries.push_back(entry);
    }
    return entries;
}
