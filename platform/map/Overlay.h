#pragma once

#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapRect.h"

namespace map {

// A shape drawn on the map itself, beneath the annotation views, by the renderer that the map's
// delegate gives for it. Held by shared pointer.
class Overlay {
public:
    virtual ~Overlay() = default;

    // The middle of the shape.
    virtual Coordinate coordinate() const = 0;
    // The projected area the shape covers.
    virtual MapRect boundingMapRect() const = 0;
};

} // namespace map
