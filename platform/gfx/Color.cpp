/*
 * Packs a colour into a premultiplied cairo ARGB32 word.
 */
#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {
// Clamps, then rounds to nearest: 0.5 gives 128.
std::uint32_t channel(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}
} // namespace

std::uint32_t Color::premultipliedARGB() const {
    const double a = std::clamp(alpha, 0.0, 1.0);
    return channel(a) << 24 | channel(red * a) << 16 | channel(green * a) << 8 | channel(blue * a);
}

} // namespace gfx
