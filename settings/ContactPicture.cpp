#include "settings/ContactPicture.h"

#include "platform/gfx/BitmapContext.h"
#include "widgets/ImageUtility.h"

#include <algorithm>

namespace ContactPicture {

gfx::ImagePtr imageByScalingToMaxSize(const gfx::ImagePtr& image) {
    if (!image || image->size().width <= 0 || image->size().height <= 0)
        return nullptr;
    const gfx::Size size = image->size();
    if (size.width < kMaxSide)
        return image;
    const gfx::Size target = size.width > size.height
                                 ? gfx::Size{size.width * kMaxSide / size.height, kMaxSide}
                                 : gfx::Size{kMaxSide, size.height * kMaxSide / size.width};
    return imageByScalingAndCroppingForSourceImageTargetSize(image, target);
}

gfx::ImagePtr imageByScalingAndCroppingForSourceImageTargetSize(const gfx::ImagePtr& source,
                                                                gfx::Size target) {
    if (!source || source->size().width <= 0 || source->size().height <= 0 || target.width < 1 ||
        target.height < 1)
        return nullptr;
    const gfx::Size size = source->size();
    if (size.width == target.width && size.height == target.height)
        return source;
    const double widthFactor = target.width / size.width;
    const double heightFactor = target.height / size.height;
    const double factor = std::max(widthFactor, heightFactor);
    const double width = size.width * factor;
    const double height = size.height * factor;
    gfx::Point origin{0, 0};
    if (widthFactor < heightFactor)
        origin.x = (target.width - width) / 2;
    else if (widthFactor > heightFactor)
        origin.y = (target.height - height) / 2;
    gfx::BitmapContext bitmap(target, 1.0);
    bitmap.drawImage(*source, {origin, {width, height}});
    return bitmap.makeImage();
}

gfx::ImagePtr headImage(const gfx::ImagePtr& cropped) {
    return imageByScalingAndCroppingForSourceImageTargetSize(imageByScalingToMaxSize(cropped),
                                                             {kSide, kSide});
}

std::string headImagePng(const gfx::ImagePtr& head) {
    if (!head)
        return {};
    constexpr std::int32_t kAllCorners = ImageUtility::kTopLeft | ImageUtility::kTopRight |
                                         ImageUtility::kBottomRight | ImageUtility::kBottomLeft;
    const gfx::ImagePtr rounded = ImageUtility::roundedRectWithCornerMask(*head, kCornerRadius, kAllCorners);
    return rounded ? rounded->pngData() : std::string();
}

} // namespace ContactPicture
