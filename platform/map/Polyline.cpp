/*
 * Projects a polyline's coordinates once, at construction, and grows its bounding rectangle point
 * by point.
 */
#include "platform/map/Polyline.h"

#include "platform/map/Projection.h"

namespace map {

Polyline::Polyline(std::vector<Coordinate> coordinates) : coordinates_(std::move(coordinates)) {
    points_.reserve(coordinates_.size());
    for (const Coordinate& coordinate : coordinates_) {
        const MapPoint point = mapPointForCoordinate(coordinate);
        // The first point starts the bounds as a zero-size rectangle; an empty list leaves the
        // bounds default.
        bounds_ = points_.empty() ? MapRect{point, {}} : bounds_.unionWith({point, {}});
        points_.push_back(point);
    }
}

Coordinate Polyline::coordinate() const {
    return coordinateForMapPoint(bounds_.center());
}

} // namespace map
