/*
 * Pixel helpers for the preview's picture tests: near compares colours channel by channel, alpha
 * included, within an absolute tolerance, and pixelsLike counts matching pixels in a rectangle.
 */
#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/render/PictureContrast.h"

#include <cmath>

namespace preview::testing {

using ui::render::colorAt;

inline bool near(gfx::Color a, gfx::Color b, double tolerance = 0.03) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// How many pixels of the rectangle (in points) are within the tolerance of the colour.
inline int pixelsLike(const gfx::Image& image, const gfx::Rect& rect, gfx::Color color,
                      double tolerance = 0.1) {
    int count = 0;
    const double s = image.scale();
    // Points are turned into pixels through the image's scale and truncated, so at scale 2 a 1×1
    // point rectangle covers 4 pixels.
    for (int y = static_cast<int>(rect.minY() * s); y < static_cast<int>(rect.maxY() * s); ++y) {
        for (int x = static_cast<int>(rect.minX() * s); x < static_cast<int>(rect.maxX() * s); ++x) {
            count += near(image.pixelColor(x, y), color, tolerance);
        }
    }
    return count;
}

} // namespace preview::testing
