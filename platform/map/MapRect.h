#pragma once

namespace map {

// A point of the flat Web-Mercator world, in map units: x grows eastwards from the antimeridian,
// y southwards from the projection's northern edge; the whole world is kWorldSize units square.
struct MapPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

struct MapSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const MapSize&, const MapSize&) = default;
};

struct MapRect {
    MapPoint origin;
    MapSize size;

    // The whole projected world.
    static MapRect world();
    // The smallest rectangle that holds both points.
    static MapRect spanning(MapPoint a, MapPoint b);

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    MapPoint center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Edges included: a point on the border of a visible rectangle is visible.
    bool contains(MapPoint point) const;
    bool intersects(const MapRect& other) const;
    MapRect unionWith(const MapRect& other) const;
    MapRect insetBy(double dx, double dy) const;

    friend bool operator==(const MapRect&, const MapRect&) = default;
};

// 2^28 units, so that one unit is about one point at the closest zoom a phone's map offers.
inline constexpr double kWorldSize = 268435456.0;

} // namespace map
