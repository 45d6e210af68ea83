/*
 * Converts between metres and degrees for a region, cuts regions to the earth and tests whether a
 * region or coordinate is usable and whether a point lies inside a region. isValid relies on
 * isValidCoordinate for its centre.
 */
#include "platform/map/CoordinateRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace map {

namespace {
// Metres along a meridian per degree of latitude, and along the equator per degree of longitude, on
// the sphere of the Web-Mercator projection.
constexpr double kMetresPerDegree = 6378137.0 * std::numbers::pi / 180.0;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
} // namespace

bool isValidCoordinate(const Coordinate& coordinate) {
    return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude) &&
           std::abs(coordinate.latitude) <= 90 && std::abs(coordinate.longitude) <= 180;
}

CoordinateRegion CoordinateRegion::withDistance(Coordinate center, double latitudinalMetres,
                                                double longitudinalMetres) {
    // A degree of longitude shrinks with the cosine of latitude. At 60° the cosine is 0.5, so 1000
    // m west to east spans twice the degrees of 1000 m north to south. The 1e-9 floor keeps a
    // centre at a pole from dividing by zero; it gives a huge but finite span instead.
    const double metresPerLongitudeDegree =
        kMetresPerDegree * std::max(std::cos(center.latitude * kRadiansPerDegree), 1e-9);
    return {center, {latitudinalMetres / kMetresPerDegree, longitudinalMetres / metresPerLongitudeDegree}};
}

CoordinateRegion CoordinateRegion::clampedToWorld() const {
    const auto clampSpan = [](double delta, double widest) {
        // A NaN or infinite span becomes the widest, and a negative one becomes 0.
        return std::isfinite(delta) ? std::clamp(delta, 0.0, widest) : widest;
    };
    CoordinateRegion world{center, {clampSpan(span.latitudeDelta, 180), clampSpan(span.longitudeDelta, 360)}};
    if (!std::isfinite(center.latitude) || !std::isfinite(center.longitude)) {
        world.center = {0, 0};
    } else {
        world.center.latitude = std::clamp(center.latitude, -90.0, 90.0);
        // std::remainder wraps into [-180, 180]. For example, 190 becomes -170 and 540 becomes
        // -180.
        world.center.longitude = std::remainder(center.longitude, 360.0);
    }
    return world;
}

bool CoordinateRegion::isValid() const {
    return isValidCoordinate(center) && std::isfinite(span.latitudeDelta) &&
           std::isfinite(span.longitudeDelta) && span.latitudeDelta >= 0 && span.longitudeDelta >= 0;
}

bool CoordinateRegion::contains(const Coordinate& coordinate) const {
    // Latitude does not wrap, so a plain difference against half the span is enough.
    if (std::abs(coordinate.latitude - center.latitude) > span.latitudeDelta / 2) {
        return false;
    }
    // The gap is taken the shorter way round. A centre at 179 and a point at -179 are 358 apart by
    // subtraction, which becomes 2.
    double longitudeGap = std::fmod(std::abs(coordinate.longitude - center.longitude), 360.0);
    longitudeGap = std::min(longitudeGap, 360.0 - longitudeGap);
    return longitudeGap <= span.longitudeDelta / 2;
}

} // namespace map
