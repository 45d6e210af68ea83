#pragma once

#include "platform/core/Clock.h"
#include "platform/device/Coordinate.h"

namespace device {

// One position fix of the phone.
struct Location {
    Coordinate coordinate;
    // The radius of uncertainty in metres; negative when the fix has no valid position.
    double horizontalAccuracy = 0.0;
    core::WallTime timestamp{};

    // A fix taken now (on the installed clock).
    static Location at(Coordinate coordinate, double horizontalAccuracy = 5.0);

    double distanceFromLocation(const Location& other) const;
};

} // namespace device
