#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapRect.h"

namespace map {

// The part of the projected world that a map view shows, and the view's size: the conversions
// between map points, coordinates and the view's points. Views have their origin at the top left.
class MapViewport {
public:
    MapViewport() = default;
    MapViewport(const MapRect& visibleMapRect, gfx::Size viewSize);

    const MapRect& visibleMapRect() const { return visible_; }
    gfx::Size viewSize() const { return viewSize_; }
    bool isEmpty() const { return viewSize_.width <= 0 || viewSize_.height <= 0 || visible_.isEmpty(); }

    // Map units per point of the view; 0 for an empty viewport.
    double mapPointsPerPoint() const;
    // Points of the view per metre on the ground at the latitude.
    double pointsPerMetreAtLatitude(double latitude) const;

    // The world repeats east and west; a map point is placed on the copy nearest the view's centre.
    gfx::Point pointForMapPoint(MapPoint point) const;
    MapPoint mapPointForPoint(gfx::Point point) const;
    gfx::Point pointForCoordinate(const Coordinate& coordinate) const;
    Coordinate coordinateForPoint(gfx::Point point) const;

private:
    MapRect visible_;
    gfx::Size viewSize_;
};

} // namespace map
