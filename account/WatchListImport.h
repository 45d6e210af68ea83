#pragma once

#include "store/DeviceModel.h"

#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DataManager;

// Turns the entries of a "GetDeviceList" reply into rows of the local store: per watch one profile
// row (favourite_info), one settings row (device_set, with "SetInfo" and the two class periods
// split), one phone-book row per "ContactArr" item and one last-state row (locaion_table). Values
// are stored as received; a key that is absent is stored as no value. Runs on the calling thread,
// which waits while the rows are written: each call below is one transaction on the store's queue
// (one trip, one commit), so a reader never sees a watch half stored and a crash leaves the store
// as it was before the call. Each answers whether every row was stored; a failure is on standard
// error.
class WatchListImport {
public:
    // Stores one entry, adding rows whatever the store already holds. An entry that is not an
    // object stores nothing.
    static bool importDeviceList(DataManager& manager, const nlohmann::json& entry);

    // Empties the watch tables as resetWatchTables does, then stores the entries in list order, all
    // in one transaction: the import at sign-in, and after a binding (without the friends).
    static bool replaceWatchList(DataManager& manager, const std::vector<nlohmann::json>& entries,
                                 bool withFriendList);

    // Stores one entry in place of the rows already kept for the same watch (its bind number and
    // its device id), so that a watch fetched again is not stored twice, with the old rows hiding
    // the new ones. The watch's pending-association row, which only the phone has, is kept, after
    // the fetched phone book.
    static bool replaceDeviceListEntry(DataManager& manager, const nlohmann::json& entry);

    // The re-import after the account's watch list changed (a type-3 poll entry or push): stores, in
    // place of their old rows, the entries of the reply's "deviceList" whose "DeviceID" has the
    // integer value of selectDeviceID; then the first stored watch with that device id becomes the
    // current one (user setting binnumber) and is answered. Answers nothing, and changes no
    // setting, when no stored watch has that id. The caller posts changeHeadImage. A watch released
    // since releasesWhenAsked (WatchRelease::releasesSoFar() as the request left) is not stored again.
    static std::optional<DeviceModel> reimportSelectedDevice(DataManager& manager,
                                                             const nlohmann::json& reply,
                                                             const std::string& selectDeviceID,
                                                             std::uint64_t releasesWhenAsked);
    // The same for several changed watches: the entries whose "DeviceID" has the integer value of
    // one of them are stored, each in place of its old rows, in one transaction; then the watch of
    // selectDeviceID becomes the current one as above.
    static std::optional<DeviceModel> reimportChangedDevices(DataManager& manager,
                                                             const nlohmann::json& reply,
                                                             const std::vector<std::string>& changedDeviceIds,
                                                             const std::string& selectDeviceID,
                                                             std::uint64_t releasesWhenAsked);

    // A watch whose binding to the account was removed: every stored watch whose DeviceID has the
    // integer value of deviceId loses its profile, settings, phone book (its pending-association
    // rows too) and last state, in one transaction, as a re-import would replace them. Answers
    // whether a watch was stored.
    static bool removeDevice(DataManager& manager, const std::string& deviceId);

    // Empties the watch tables before a full import: the profile, phone-book, (with friends, the
    // friends) and settings tables and the last-state table start empty; the voice, message,
    // short-message and address-cache tables are only created when missing.
    static bool resetWatchTables(DataManager& manager, bool withFriendList);

    // The entries of a reply's "deviceList" that are objects, in list order.
    static std::vector<nlohmann::json> deviceEntries(const nlohmann::json& reply);
};
