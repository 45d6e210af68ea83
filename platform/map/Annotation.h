#pragma once

#include "platform/map/CoordinateRegion.h"

#include <string>

namespace map {

// Something placed at a coordinate on a map view; the map asks its delegate for the view that shows
// it. Held by shared pointer; the map keeps the annotations it was given.
class Annotation {
public:
    virtual ~Annotation() = default;

    virtual Coordinate coordinate() const = 0;
    // Shown in the callout; an empty title means no callout.
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

} // namespace map
