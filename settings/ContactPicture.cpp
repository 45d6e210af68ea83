/*
 * Turns a cropped picture into the rounded square PNG that is uploaded. headImage scales it and
 * fills it to kSide, and headImagePng rounds all four corners and encodes the result.
 */
#include "settings/ContactPicture.h"

#include "widgets/ImageUtility.h"

namespace ContactPicture {

gfx::ImagePtr headImage(const gfx::ImagePtr& cropped) {
    return ImageUtility::imageByScalingAndCroppingForSourceImageTargetSize(
        ImageUtility::imageByScalingToMaxSize(cropped), {kSide, kSide});
}

std::string headImagePng(const gfx::ImagePtr& head) {
    if (!head)
        return {};
    constexpr std::int32_t kAllCorners = ImageUtility::kTopLeft | ImageUtility::kTopRight |
                                         ImageUtility::kBottomRight | ImageUtility::kBottomLeft;
    const gfx::ImagePtr rounded = ImageUtility::roundedRectWithCornerMask(*head, kCornerRadius, kAllCorners);
    // The result is empty both when head is null and when rounding yields no image.
    return rounded ? rounded->pngData() : std::string();
}

} // namespace ContactPicture
