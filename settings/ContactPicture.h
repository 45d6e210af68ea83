#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <string>

// How the phone book turns a cropped picture into the one it uploads for the user's own row: scaled
// by ImageUtility::imageByScalingToMaxSize, filled into 50 x 50 (aspect fill, centred, at scale 1),
// its four corners rounded by 18, then PNG. Pure functions.
namespace ContactPicture {

inline constexpr double kSide = 50;
inline constexpr float kCornerRadius = 18;

// The 50 x 50 picture shown at once in the row.
gfx::ImagePtr headImage(const gfx::ImagePtr& cropped);
// The PNG bytes of the rounded head picture; empty when there is none.
std::string headImagePng(const gfx::ImagePtr& head);

} // namespace ContactPicture
