#pragma once

#include "platform/device/Coordinate.h"

namespace map {

// The map shares the device's coordinate: degrees of latitude and longitude (WGS 84).
using Coordinate = device::Coordinate;

// Both parts in [-90, 90] and [-180, 180] and finite.
bool isValidCoordinate(const Coordinate& coordinate);

// The extent of a region in degrees: north to south, and west to east.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;

    friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
};

// A part of the earth: a centre and the span around it.
struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;

    // The region that covers the distances in metres around the centre (north to south, west to
    // east). Large distances give spans beyond the earth's; the map view fits them to what it can show.
    static CoordinateRegion withDistance(Coordinate center, double latitudinalMetres,
                                         double longitudinalMetres);

    // The same region cut to the earth: spans of at most 180 and 360 degrees (a span wider, or not a
    // finite number, becomes the whole earth's), the centre's latitude within [-90, 90] and its
    // longitude within [-180, 180] (a centre not finite becomes 0, 0).
    CoordinateRegion clampedToWorld() const;
    // A valid centre and finite spans that are not negative.
    bool isValid() const;
    // Whether the coordinate lies inside, the longitude compared across the antimeridian.
    bool contains(const Coordinate& coordinate) const;

    friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
};

} // namespace map
