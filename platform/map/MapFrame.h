#pragma once

#include "platform/device/Coordinate.h"

namespace map {

// Inside the country whose maps this platform draws, the map's own frame stands a few hundred
// metres off the satellite frame of a location fix. The map view moves its user's fix into the map's
// frame itself; a screen that reads the location manager directly has to do the same.

// Whether the coordinate lies in the area whose maps use the shifted frame.
bool usesShiftedMapFrame(const device::Coordinate& fix);

// The fix as it stands in the map's frame; outside the shifted area, the fix itself.
device::Coordinate mapFrameCoordinate(const device::Coordinate& fix);

} // namespace map
