/*
 * Builds fixes stamped with the installed wall clock and measures between fixes by the
 * great-circle distance of their coordinates.
 */
#include "platform/device/Location.h"

namespace device {

Location Location::at(Coordinate coordinate, double horizontalAccuracy) {
    return Location{coordinate, horizontalAccuracy, core::wallNow()};
}

double Location::distanceFromLocation(const Location& other) const {
    return distanceInMetres(coordinate, other.coordinate);
}

} // namespace device
