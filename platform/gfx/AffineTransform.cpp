/*
 * Implements the parts of the row-vector affine transform that are not inline: rotation,
 * composition, inversion and the bounding box of a transformed rectangle.
 */
#include "platform/gfx/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace gfx {

// With x' = a·x + c·y, this maps (1, 0) at π/2 to (0, 1).
AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// The row-vector product this × t: this transform's translation goes through t's linear part, then
// t's own translation is added. For example, translation(5, 0).concat(scale(2, 2)) has tx = 10.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    // Determinants near zero count as singular, as for scale(0, 1).
    if (std::abs(determinant) < 1e-12) {
        return std::nullopt;
    }
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The inverse translation is minus the old translation passed through the inverse's linear
    // part.
    return AffineTransform{ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

// All four corners are transformed because a rotation can move any of them to an extreme. A 10×10
// square rotated by 45° gives a box about 14.14 wide.
Rect AffineTransform::apply(const Rect& r) const {
    const Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                             apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace gfx
