#pragma once

#include <cstdint>

namespace gfx {

// A colour as the toolkit gives it: red, green, blue and alpha from 0 to 1, not premultiplied.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Components out of 255, as the screens write them ("red 117, green 199, blue 67").
    static Color fromRGB255(double red, double green, double blue, double alpha = 1.0) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    static Color white(double alpha = 1.0) { return {1, 1, 1, alpha}; }
    static Color black(double alpha = 1.0) { return {0, 0, 0, alpha}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    bool isClear() const { return alpha <= 0; }
    // Premultiplied 0xAARRGGBB, the layout of a cairo ARGB32 pixel.
    std::uint32_t premultipliedARGB() const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace gfx
