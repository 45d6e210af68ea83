#pragma once

namespace device {

// A point on the earth in degrees (WGS 84).
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;

    bool operator==(const Coordinate&) const = default;
};

// The great-circle distance between two points, in metres.
double distanceInMetres(const Coordinate& from, const Coordinate& to);

} // namespace device
