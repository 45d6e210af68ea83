#include "platform/device/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace device {

namespace {
constexpr double kEarthRadiusMetres = 6371008.8; // the mean radius
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
} // namespace

double distanceInMetres(const Coordinate& from, const Coordinate& to) {
    const double phi1 = from.latitude * kRadiansPerDegree;
    const double phi2 = to.latitude * kRadiansPerDegree;
    const double deltaPhi = phi2 - phi1;
    const double deltaLambda = (to.longitude - from.longitude) * kRadiansPerDegree;
    // Haversine: well conditioned for the short distances a distance filter compares.
    const double h = std::sin(deltaPhi / 2) * std::sin(deltaPhi / 2) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(deltaLambda / 2) * std::sin(deltaLambda / 2);
    return 2.0 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, h)));
}

} // namespace device
