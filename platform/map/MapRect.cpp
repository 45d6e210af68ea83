/*
 * Provides rectangle geometry in map units, with every edge counted as inside. spanning normalises
 * corner order, and the union builds on it.
 */
#include "platform/map/MapRect.h"

#include <algorithm>

namespace map {

MapRect MapRect::world() {
    return {{0, 0}, {kWorldSize, kWorldSize}};
}

MapRect MapRect::spanning(MapPoint a, MapPoint b) {
    const MapPoint origin{std::min(a.x, b.x), std::min(a.y, b.y)};
    // Taking the minimum as origin and maximum minus origin as size keeps width and height from
    // going negative.
    return {origin, {std::max(a.x, b.x) - origin.x, std::max(a.y, b.y) - origin.y}};
}

bool MapRect::contains(MapPoint point) const {
    return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
}

bool MapRect::intersects(const MapRect& other) const {
    // Rectangles that only touch at an edge count as intersecting.
    return minX() <= other.maxX() && other.minX() <= maxX() && minY() <= other.maxY() &&
           other.minY() <= maxY();
}

MapRect MapRect::unionWith(const MapRect& other) const {
    // A zero-size rectangle still widens the union to reach its point.
    return spanning({std::min(minX(), other.minX()), std::min(minY(), other.minY())},
                    {std::max(maxX(), other.maxX()), std::max(maxY(), other.maxY())});
}

MapRect MapRect::insetBy(double dx, double dy) const {
    // A negative inset grows the rectangle: insetBy(-100, -100) on a zero-size rectangle at (x, y)
    // gives origin (x-100, y-100) and size 200×200.
    return {{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
}

} // namespace map
