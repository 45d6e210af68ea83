/*
 * Gives the rectangle a picture takes up in a target for each content mode. ScaleToFill stretches
 * the picture to the whole target. The aspect modes scale it evenly about the centre. The other
 * modes keep its size and pin it to the centre or to one edge.
 */
#include "platform/ui/ImagePlacement.h"

namespace ui {

Rect placeImage(Size image, const Rect& rect, ContentMode mode) {
    const double w = image.width;
    const double h = image.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return rect;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // An empty or negative size would mean dividing by zero, so the whole target is used
        // instead.
        if (w <= 0 || h <= 0) {
            return rect;
        }
        const double sx = rect.width() / w;
        const double sy = rect.height() / h;
        // For example, 100x50 in a 200x200 target gives sx 2 and sy 4. Fit uses 2 and gives
        // 200x100 at (0,50); Fill uses 4 and gives 400x200 at (-100,0).
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return {rect.midX() - w * s / 2, rect.midY() - h * s / 2, w * s, h * s};
    }
    case ContentMode::Center:
        return {rect.midX() - w / 2, rect.midY() - h / 2, w, h};
    case ContentMode::Top:
        return {rect.midX() - w / 2, rect.minY(), w, h};
    case ContentMode::Bottom:
        return {rect.midX() - w / 2, rect.maxY() - h, w, h};
    case ContentMode::Left:
        return {rect.minX(), rect.midY() - h / 2, w, h};
    case ContentMode::Right:
        return {rect.maxX() - w, rect.midY() - h / 2, w, h};
    }
    // This is reached only for a mode value outside the listed cases.
    return rect;
}

} // namespace ui
