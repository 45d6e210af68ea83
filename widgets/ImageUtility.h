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

    // A copy of the picture, its size in points truncated to whole pixels at scale 1, with the corners
    // of the mask cut round by the radius and transparent outside. None for a picture under one point.
    static gfx::ImagePtr roundedRectWithCornerMask(const gfx::Image& image, float radius,
                                                   std::int32_t cornerMask);
};
