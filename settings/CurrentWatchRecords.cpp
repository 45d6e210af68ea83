/*
 * Reads the store's settings row and watch row for the bind number saved under "binnumber". It
 * keeps the first row of each and leaves a field unset when the store has none.
 */
#include "settings/CurrentWatchRecords.h"

#include "platform/core/UserSettings.h"
#include "store/DataManager.h"

CurrentWatchRecords CurrentWatchRecords::read() {
    DataManager& manager = DataManager::shareInstance();
    CurrentWatchRecords records;
    records.bindNumber = core::UserSettings::shared().string("binnumber");
    const auto settings = manager.isSelectDeviceSetTable(records.bindNumber);
    const auto watches = manager.isSelect(records.bindNumber);
    // Only the first row counts when the store returns several rows for one bind number.
    if (!settings.empty())
        records.settings = settings.front();
    if (!watches.empty())
        records.watch = watches.front();
    return records;
}

DeviceSetModel CurrentWatchRecords::settingsOrEmpty() {
    const auto settings =
        DataManager::shareInstance().isSelectDeviceSetTable(core::UserSettings::shared().string("binnumber"));
    return settings.empty() ? DeviceSetModel{} : settings.front();
}
