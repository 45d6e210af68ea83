#include "widgets/ImageUtility.h"

#include "platform/gfx/BitmapContext.h"

#include <numbers>

gfx::ImagePtr ImageUtility::roundedRectWithCornerMask(const gfx::Image& image, float radius,
                                                      std::int32_t cornerMask) {
    const double w = static_cast<int>(image.size().width);
    const double h = static_cast<int>(image.size().height);
    if (w < 1 || h < 1) {
        return nullptr;
    }
    constexpr double pi = std::numbers::pi;
    const double r = std::max(0.0, static_cast<double>(radius));
    // y points up: (0, 0) is the bottom left corner of the picture as seen.
    gfx::BitmapContext context({w, h}, 1.0, gfx::BitmapContext::Origin::BottomLeft);
    context.moveTo({0, r});
    context.lineTo({0, h - r});
    if (cornerMask & kTopLeft) {
        context.addArc({r, h - r}, r, pi, pi / 2, true);
    } else {
        context.lineTo({0, h});
        context.lineTo({r, h});
    }
    context.lineTo({w - r, h});
    if (cornerMask & kTopRight) {
        context.addArc({w - r, h - r}, r, pi / 2, 0, true);
    } else {
        context.lineTo({w, h});
        context.lineTo({w, h - r});
    }
    context.lineTo({w, r});
    if (cornerMask & kBottomRight) {
        context.addArc({w - r, r}, r, 0, -pi / 2, true);
    } else {
        context.lineTo({w, 0});
        context.lineTo({w - r, 0});
    }
    context.lineTo({r, 0});
    if (cornerMask & kBottomLeft) {
        context.addArc({r, r}, r, -pi / 2, -pi, true);
    } else {
        context.lineTo({0, 0});
        context.lineTo({0, r});
    }
    context.closePath();
    context.clip();
    context.drawImage(image, {0, 0, w, h});
    return context.makeImage();
}
