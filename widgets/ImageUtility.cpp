/*
 * Picture helpers built on a bitmap context: one clips a picture to a path with chosen corners
 * rounded, the others bring a picture to an upload size by scaling it to fill and centring the
 * part that overflows. imageByScalingToMaxSize only picks the target size and hands the drawing to
 * imageByScalingAndCroppingForSourceImageTargetSize; every result is drawn at scale 1.
 */
#include "widgets/ImageUtility.h"

#include "platform/gfx/BitmapContext.h"

#include <algorithm>
#include <numbers>

gfx::ImagePtr ImageUtility::roundedRectWithCornerMask(const gfx::Image& image, float radius,
                                                      std::int32_t cornerMask) {
    // The size is truncated to whole points, so a picture 10.7 wide gives a 10-pixel bitmap, and
    // one under a point is refused.
    const double w = static_cast<int>(image.size().width);
    const double h = static_cast<int>(image.size().height);
    if (w < 1 || h < 1) {
        return nullptr;
    }
    constexpr double pi = std::numbers::pi;
    // A negative radius becomes 0, which gives square corners.
    const double r = std::max(0.0, static_cast<double>(radius));
    // y points up: (0, 0) is the bottom left corner of the picture as seen.
    gfx::BitmapContext context({w, h}, 1.0, gfx::BitmapContext::Origin::BottomLeft);
    // The path runs clockwise as seen: up the left edge, across the top, down the right edge and
    // back along the bottom; a corner left out of the mask is drawn as two lines through the
    // square corner instead of an arc.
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
    // Clipping before drawing leaves every pixel outside the path transparent.
    context.clip();
    context.drawImage(image, {0, 0, w, h});
    return context.makeImage(image.name()); // the same picture, rounded
}

gfx::ImagePtr ImageUtility::imageByScalingToMaxSize(const gfx::ImagePtr& image) {
    if (!image || image->size().width <= 0 || image->size().height <= 0)
        return nullptr;
    const gfx::Size size = image->size();
    // Only the width is compared: a 90 by 300 picture comes back unchanged, while 300 by 90 goes
    // on and is scaled up to about 333 by 100.
    if (size.width < kUploadShorterSide)
        return image;
    // The shorter side becomes 100 and the longer one keeps the proportion: 400 by 200 becomes 200
    // by 100, and 200 by 400 becomes 100 by 200.
    const gfx::Size target = size.width > size.height
                                 ? gfx::Size{size.width * kUploadShorterSide / size.height, kUploadShorterSide}
                                 : gfx::Size{kUploadShorterSide, size.height * kUploadShorterSide / size.width};
    return imageByScalingAndCroppingForSourceImageTargetSize(image, target);
}

gfx::ImagePtr ImageUtility::imageByScalingAndCroppingForSourceImageTargetSize(const gfx::ImagePtr& source,
                                                                             gfx::Size target) {
    if (!source || source->size().width <= 0 || source->size().height <= 0 || target.width < 1 ||
        target.height < 1)
        return nullptr;
    const gfx::Size size = source->size();
    if (size.width == target.width && size.height == target.height)
        return source;
    const double widthFactor = target.width / size.width;
    const double heightFactor = target.height / size.height;
    // The larger factor fills the target on both axes, so one axis overflows and is centred: 400
    // by 300 into 100 by 100 gives factor 1/3, a 133.3 by 100 drawing at x −16.7.
    const double factor = std::max(widthFactor, heightFactor);
    const double width = size.width * factor;
    const double height = size.height * factor;
    gfx::Point origin{0, 0};
    if (widthFactor < heightFactor)
        origin.x = (target.width - width) / 2;
    else if (widthFactor > heightFactor)
        origin.y = (target.height - height) / 2;
    // A photo's decode at the size drawn is not kept past the copy: the upload is all it was for.
    gfx::BitmapContext bitmap(target, 1.0);
    bitmap.drawImage(*gfx::Image::forOneDrawing(source), {origin, {width, height}});
    return bitmap.makeImage();
}
