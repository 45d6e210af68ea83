#pragma once

#include <cairo.h>

namespace imagegen {

// A flat colour with alpha, components from 0 to 1.
struct Colour {
    double red;
    double green;
    double blue;
    double alpha = 1.0;

    static constexpr Colour rgb(int r, int g, int b, double a = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }

    Colour withAlpha(double a) const { return {red, green, blue, a}; }
    void apply(cairo_t* cr) const { cairo_set_source_rgba(cr, red, green, blue, alpha); }
};

// The palette every picture draws from, so that the set stays consistent.
namespace palette {
inline constexpr Colour accent = Colour::rgb(117, 199, 67);
inline constexpr Colour accentDark = Colour::rgb(84, 156, 44);
// Deep enough that white and the light orange of a code button's title read on it as body text.
inline constexpr Colour accentDeep = Colour::rgb(38, 102, 24);
inline constexpr Colour accentPale = Colour::rgb(214, 238, 199);
inline constexpr Colour white = Colour::rgb(255, 255, 255);
inline constexpr Colour ink = Colour::rgb(68, 72, 76);
inline constexpr Colour grey = Colour::rgb(150, 154, 158);
inline constexpr Colour lightGrey = Colour::rgb(214, 216, 218);
inline constexpr Colour paleGrey = Colour::rgb(238, 239, 240);
inline constexpr Colour red = Colour::rgb(229, 72, 60);
inline constexpr Colour orange = Colour::rgb(247, 150, 40);
inline constexpr Colour paleYellow = Colour::rgb(255, 243, 204);
inline constexpr Colour teal = Colour::rgb(38, 150, 190);
inline constexpr Colour skin = Colour::rgb(250, 218, 184);
} // namespace palette

} // namespace imagegen
