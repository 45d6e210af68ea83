/*
 * Value types for the view tree's geometry. Rect keeps origin and size exactly as given, negative
 * sizes included. Its min and max accessors normalise, so a rectangle at x 5 with width -10 spans
 * -5 to 5. isEmpty reads the stored size instead, and every comparison is exact equality of
 * doubles.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace gfx {

// Geometry in points (floating point), origin at the top left, y growing downwards, as the view
// tree measures it. Drawing contexts may flip their own y axis (see GraphicsContext).
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Distances measured inward from each edge; see insetBy.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // Min and max take either end, so a negative width or height still gives an ordered interval.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    // This reads the stored size, so a rectangle with a negative width counts as empty even though
    // its min and max span an interval.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open on the far edges, so that adjacent rectangles never both contain a point.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Strict on every side, so rectangles that only share an edge do not intersect: {0,0,10,10}
    // and {10,0,5,5} fail at 10 < 10.
    bool intersects(const Rect& other) const {
        return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() &&
               other.minY() < maxY();
    }
    // Each side moves in by the amount, so the size shrinks by twice it: {0,0,10,10}.insetBy(3,3)
    // is {3,3,4,4}. Negative amounts grow the rectangle, and large ones leave a negative size.
    Rect insetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect insetBy(const EdgeInsets& e) const {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // The part both share; an empty rectangle when they do not meet.
    Rect intersection(const Rect& other) const {
        // The result is built from normalised bounds, so its size is never negative: {0,0,10,10}
        // and {5,5,10,10} give {5,5,5,5}.
        const double left = std::max(minX(), other.minX());
        const double top = std::max(minY(), other.minY());
        const double right = std::min(maxX(), other.maxX());
        const double bottom = std::min(maxY(), other.maxY());
        return right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
    }
    // Inclusive on every edge, unlike the point test, so a rectangle contains itself.
    bool contains(const Rect& other) const {
        return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
               other.maxY() <= maxY();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace gfx
