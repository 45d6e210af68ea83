/*
 * Stores a circle's centre and ground radius, and bounds it in map points, scaled at the centre's
 * latitude.
 */
#include "platform/map/Circle.h"

#include "platform/map/Projection.h"

#include <cmath>

namespace map {

Circle::Circle(Coordinate center, double radiusMetres)
    : center_(center), radius_(std::isfinite(radiusMetres) && radiusMetres > 0 ? radiusMetres : 0.0) {}

MapRect Circle::boundingMapRect() const {
    const MapPoint middle = mapPointForCoordinate(center_);
    // Half the side: the radius in metres converted to map points at the centre's latitude.
    const double half = radius_ * mapPointsPerMetreAtLatitude(center_.latitude);
    return {{middle.x - half, middle.y - half}, {2 * half, 2 * half}};
}

} // namespace map
