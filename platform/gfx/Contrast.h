#pragma once

#include "platform/gfx/Color.h"

namespace gfx {

// How readable one colour is on another, as the accessibility guidelines measure it: the relative
// luminance of each (sRGB channels linearised), and their ratio from 1 (alike) to 21 (black on
// white). Text needs 4.5:1 against what lies behind it; large text and icons need 3:1.
inline constexpr double kBodyTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;

// 0 for black to 1 for white; alpha is not looked at.
double relativeLuminance(const Color& color);
double contrastRatio(const Color& first, const Color& second);
// The colour seen where `top` is drawn over the opaque `below`.
Color composited(const Color& top, const Color& below);
// The colour, its channels scaled down together just enough (its hue kept) to stand out from the
// opaque background by the ratio; the colour itself when it does already.
Color darkenedToContrast(const Color& color, const Color& background, double ratio);

} // namespace gfx
