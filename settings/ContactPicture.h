#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <string>

// How the phone book turns a cropped picture into the one it uploads for the user's own row: scaled
// so that its shorter side is 100 (a picture narrower than 100 stays as it is), filled into 50 x 50
// (aspect fill, centred, at scale 1), its four corners rounded by 18, then PNG. Pure functions.
namespace ContactPicture {

inline constexpr double kMaxSide = 100;
inline constexpr double kSide = 50;
inline constexpr float kCornerRadius = 18;

// None for a picture without area.
gfx::ImagePtr imageByScalingToMaxSize(const gfx::ImagePtr& image);
// The source drawn to fill the target (the overflowing axis centred) into a bitmap of the target's
// size at scale 1; a source of exactly that size is handed back unchanged.
gfx::ImagePtr imageByScalingAndCroppingForSourceImageTargetSize(const gfx::ImagePtr& source,
                                                                gfx::Size target);
// The 50 x 50 picture shown at once in the row.
gfx::ImagePtr headImage(const gfx::ImagePtr& cropped);
// The PNG bytes of the rounded head picture; empty when there is none.
std::string headImagePng(const gfx::ImagePtr& head);

} // namespace ContactPicture
