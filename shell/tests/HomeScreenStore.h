#pragma once

#include "store/DeviceModel.h"
#include "store/LocationModel.h"

#include <optional>
#include <string>

class DataManager;

namespace shell::testing {

// The demo's first watch, as the watch-list import stores it.
DeviceModel demoWatch();

// A position of the watch where the simulator's gazetteer names a road, with 80 per cent of
// battery, a satellite fix, and the times it was taken and received.
LocationModel positionAt(std::optional<std::string> deviceId, const char* deviceTime, const char* serverTime);

// Replaces every stored position with this one.
void storePosition(DataManager& store, const LocationModel& position);

// Empties the watch tables and stores what the home screen needs at start: the watch, its last
// position (where the simulator's gazetteer names a road) and one cached address.
void storeForHomeScreen(const DeviceModel& watch);

} // namespace shell::testing
