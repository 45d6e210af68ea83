#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>

// The picture utilities the screens share.
class ImageUtility {
public:
    // Corner bits of roundedRectWithCornerMask, as the picture is seen.
    static constexpr std::int32_t kTopLeft = 1;
    static constexpr std::int32_t kTopRight = 2;
    static constexpr std::int32_t kBottomRight = 4;
    static constexpr std::int32_t kBottomLeft = 8;
    // The shorter side of a picture the screens upload.
    static constexpr double kUploadShorterSide = 100;

    // A copy of the picture, its size in points truncated to whole pixels at scale 1, with the corners
    // of the mask cut round by the radius and transparent outside. None for a picture under one point.
    static gfx::ImagePtr roundedRectWithCornerMask(const gfx::Image& image, float radius,
                                                   std::int32_t cornerMask);
    // Scaled so that its shorter side is kUploadShorterSide, the longer one in proportion; a picture
    // narrower than that is handed back as it is. None for a picture without area.
    static gfx::ImagePtr imageByScalingToMaxSize(const gfx::ImagePtr& image);
    // The source drawn to fill the target (the overflowing axis centred) into a bitmap of the target's
    // size at scale 1; a source of exactly that size is handed back unchanged.
    static gfx::ImagePtr imageByScalingAndCroppingForSourceImageTargetSize(const gfx::ImagePtr& source,
                                                                           gfx::Size target);
};
