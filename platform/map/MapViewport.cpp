/*
 * Converts between the view's points and map points with one uniform scale, the visible
 * rectangle's width over the view's width. Coordinates are reached by going through the
 * projection. View points grow right and down from the visible rectangle's minimum corner.
 */
#include "platform/map/MapViewport.h"

#include "platform/map/Projection.h"

#include <cmath>

namespace map {

MapViewport::MapViewport(const MapRect& visibleMapRect, gfx::Size viewSize)
    : visible_(visibleMapRect), viewSize_(viewSize) {}

double MapViewport::mapPointsPerPoint() const {
    // An empty viewport gives 0, which the conversions below treat as having no scale.
    return isEmpty() ? 0.0 : visible_.size.width / viewSize_.width;
}

double MapViewport::pointsPerMetreAtLatitude(double latitude) const {
    const double scale = mapPointsPerPoint();
    // Divides the ground scale by the map scale, and returns 0 rather than dividing when the
    // viewport is empty.
    return scale > 0 ? mapPointsPerMetreAtLatitude(latitude) / scale : 0.0;
}

gfx::Point MapViewport::pointForMapPoint(MapPoint point) const {
    const double scale = mapPointsPerPoint();
    if (scale <= 0) {
        return {};
    }
    // Counts whole worlds between the point and the view's centre: with the centre at kWorldSize +
    // 10 and the point at 5, (kWorldSize + 5) / kWorldSize rounds to 1, so the point moves one
    // world east.
    const double copies = std::round((visible_.midX() - point.x) / kWorldSize);
    return {(point.x + copies * kWorldSize - visible_.minX()) / scale, (point.y - visible_.minY()) / scale};
}

MapPoint MapViewport::mapPointForPoint(gfx::Point point) const {
    const double scale = mapPointsPerPoint();
    // With an empty viewport the scale is 0, so every point lands on the visible rectangle's
    // minimum corner.
    return {visible_.minX() + point.x * scale, visible_.minY() + point.y * scale};
}

gfx::Point MapViewport::pointForCoordinate(const Coordinate& coordinate) const {
    return pointForMapPoint(mapPointForCoordinate(coordinate));
}

Coordinate MapViewport::coordinateForPoint(gfx::Point point) const {
    return coordinateForMapPoint(mapPointForPoint(point));
}

} // namespace map
