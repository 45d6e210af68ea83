#pragma once

#include "platform/map/Overlay.h"

namespace map {

// A circle of a radius in metres on the ground around a centre.
class Circle : public Overlay {
public:
    // A negative or non-finite radius counts as 0.
    Circle(Coordinate center, double radiusMetres);

    Coordinate coordinate() const override { return center_; }
    double radius() const { return radius_; }
    MapRect boundingMapRect() const override;

private:
    Coordinate center_;
    double radius_;
};

} // namespace map
