/*
 * Reports the annotation's coordinate from its last fix, or a default coordinate without one.
 */
#include "platform/map/UserLocation.h"

namespace map {

Coordinate UserLocation::coordinate() const {
    return location_ ? location_->coordinate : Coordinate{};
}

} // namespace map
