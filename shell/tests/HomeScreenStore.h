#pragma once

#include "store/DeviceModel.h"

namespace shell::testing {

// The demo's first watch, as the watch-list import stores it.
DeviceModel demoWatch();

// Empties the watch tables and stores what the home screen needs at start: the watch, its last
// position (where the simulator's gazetteer names a road) and one cached address.
void storeForHomeScreen(const DeviceModel& watch);

} // namespace shell::testing
