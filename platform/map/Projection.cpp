/*
 * Implements the spherical Web-Mercator projection onto a square world kWorldSize map units wide.
 * x grows east from longitude -180, and y grows south from the northern edge. Latitudes are
 * clamped into the projected world in both directions, and the ground scale comes from the
 * circumference of the parallel at a latitude.
 */
#include "platform/map/Projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace map {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180.0;
// The sphere of the projection.
constexpr double kEarthRadiusMetres = 6378137.0;

double clampedLatitude(double latitude) {
    return std::clamp(latitude, -kMaximumProjectedLatitude, kMaximumProjectedLatitude);
}

double yForLatitude(double latitude) {
    const double phi = clampedLatitude(latitude) * kRadiansPerDegree;
    // At the equator tan(π/4) is 1 and its log is 0, so y is half the world; towards the north
    // pole the log grows and y falls towards 0.
    return (0.5 - std::log(std::tan(kPi / 4 + phi / 2)) / (2 * kPi)) * kWorldSize;
}

double latitudeForY(double y) {
    const double t = std::clamp(y, 0.0, kWorldSize) / kWorldSize;
    // The inverse of yForLatitude: t = 0.5 gives sinh(0) = 0, which is latitude 0, and t = 0 gives
    // the maximum projected latitude.
    return std::atan(std::sinh(kPi * (1 - 2 * t))) / kRadiansPerDegree;
}
} // namespace

MapPoint mapPointForCoordinate(const Coordinate& coordinate) {
    return {(coordinate.longitude + 180.0) / 360.0 * kWorldSize, yForLatitude(coordinate.latitude)};
}

Coordinate coordinateForMapPoint(MapPoint point) {
    double x = std::fmod(point.x, kWorldSize);
    // fmod keeps the sign of x, so a point at -10 stays -10 and is moved here to kWorldSize - 10.
    if (x < 0) {
        x += kWorldSize;
    }
    return {latitudeForY(point.y), x / kWorldSize * 360.0 - 180.0};
}

double mapPointsPerMetreAtLatitude(double latitude) {
    const double circumference =
        2 * kPi * kEarthRadiusMetres * std::cos(clampedLatitude(latitude) * kRadiansPerDegree);
    return kWorldSize / circumference;
}

double metresPerMapPointAtLatitude(double latitude) {
    return 1.0 / mapPointsPerMetreAtLatitude(latitude);
}

double metresBetweenMapPoints(MapPoint a, MapPoint b) {
    return distanceInMetres(coordinateForMapPoint(a), coordinateForMapPoint(b));
}

MapRect mapRectForCoordinateRegion(const CoordinateRegion& region) {
    const Coordinate& c = region.center;
    const MapPoint northWest = mapPointForCoordinate(
        {c.latitude + region.span.latitudeDelta / 2, c.longitude - region.span.longitudeDelta / 2});
    const MapPoint southEast = mapPointForCoordinate(
        {c.latitude - region.span.latitudeDelta / 2, c.longitude + region.span.longitudeDelta / 2});
    return MapRect::spanning(northWest, southEast);
}

CoordinateRegion coordinateRegionForMapRect(const MapRect& rect) {
    const double north = latitudeForY(rect.minY());
    const double south = latitudeForY(rect.maxY());
    // The latitude span is taken from the two edges because Mercator spacing in y is uneven, while
    // the longitude span is linear in width.
    return {coordinateForMapPoint(rect.center()), {north - south, rect.size.width / kWorldSize * 360.0}};
}

} // namespace map
