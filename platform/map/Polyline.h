#pragma once

#include "platform/map/Overlay.h"

#include <vector>

namespace map {

// A line through coordinates, in order.
class Polyline : public Overlay {
public:
    explicit Polyline(std::vector<Coordinate> coordinates);

    const std::vector<Coordinate>& coordinates() const { return coordinates_; }
    // The coordinates projected, in the same order.
    const std::vector<MapPoint>& points() const { return points_; }
    std::size_t pointCount() const { return points_.size(); }

    // The coordinate of the middle of the bounding rectangle.
    Coordinate coordinate() const override;
    MapRect boundingMapRect() const override { return bounds_; }

private:
    std::vector<Coordinate> coordinates_;
    std::vector<MapPoint> points_;
    MapRect bounds_;
};

} // namespace map
