/*
 * Moves a location fix into the map's shifted frame when it lies inside a fixed latitude–longitude
 * box, and returns it unchanged otherwise.
 */
#include "platform/map/MapFrame.h"

#include <cmath>

namespace map {

bool usesShiftedMapFrame(const device::Coordinate& fix) {
    // The box includes its edges on all four sides.
    return fix.longitude >= 72.004 && fix.longitude <= 137.8347 && fix.latitude >= 0.8293 &&
           fix.latitude <= 55.8271;
}

device::Coordinate mapFrameCoordinate(const device::Coordinate& fix) {
    if (!usesShiftedMapFrame(fix))
        return fix;
    constexpr double k = 31.41592653589793;
    const double phi = fix.latitude;
    const double lambda = fix.longitude;
    // Works in polar form on the raw degrees: the radius and the angle each get a small periodic
    // nudge, then a constant offset is added.
    const double z = std::sqrt(phi * phi + lambda * lambda) + 0.00002 * std::sin(phi * k);
    const double theta = std::atan2(phi, lambda) + 0.000003 * std::cos(lambda * k);
    return {z * std::sin(theta) - 0.003, z * std::cos(theta) + 0.0045};
}

} // namespace map
