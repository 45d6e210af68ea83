/*
 * Builds fixed test data for the home screen and writes it into the shared DataManager store: a
 * demo watch, a position with chosen device and server times, and a full store setup.
 * storePosition replaces the location table's contents with one position, while storeForHomeScreen
 * creates every table the screen reads, adds the watch as a favourite, one position for its id and
 * one address cache entry.
 */
#include "shell/tests/HomeScreenStore.h"

#include "store/DataManager.h"

namespace shell::testing {

DeviceModel demoWatch() {
    DeviceModel watch;
    watch.BabyName = "Lily";
    watch.BindNumber = "860000000000001";
    watch.DeviceID = "2001";
    watch.DeviceType = "1";
    watch.CurrentFirmware = "K3_V2.1.4";
    return watch;
}

LocationModel positionAt(std::optional<std::string> deviceId, const char* deviceTime,
                         const char* serverTime) {
    // Coordinates, battery 80 and fix kind "1" are fixed; only the device id and the two times
    // vary per call.
    LocationModel position;
    position.Device = std::move(deviceId);
    position.Latitude = "22.5431";
    position.Longitude = "114.0579";
    position.Electricity = "80";
    position.LocationType = "1";
    position.DeviceTime = deviceTime;
    position.ServerTime = serverTime;
    return position;
}

void storePosition(DataManager& store, const LocationModel& position) {
    // The table is dropped and created again, so the given position is the only stored one.
    store.dropLocation();
    store.createLocation();
    store.addLocationDeviceID(position);
}

void storeForHomeScreen(const DeviceModel& watch) {
    DataManager& store = DataManager::shareInstance();
    store.createDataBaseAndTable();
    store.createDeviceTable();
    store.createContactTable();
    store.createDeviceSetTable();
    // Only the location table is dropped, so each setup starts without positions left from earlier
    // tests.
    store.dropLocation();
    store.createLocation();
    store.createLocationCache();
    store.addFavourite(watch);
    store.addLocationDeviceID(positionAt(watch.DeviceID, "2026/11/30 18:00:00", "2026/11/30 18:00:05"));
    store
        .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
            watch.DeviceID, "1.0", "2.0", "Somewhere", "1", "2026/11/29 10:00:00");
}

} // namespace shell::testing
