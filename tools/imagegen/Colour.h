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
// The design's accent is the bars' own; a picture shows it only as the scanner's moving line. On light
// grounds a picture takes its darker form, which reads on white and the pale greys and white on it
// (3:1), or the deep one under a text.
inline constexpr Colour accent = Colour::rgb(117, 199, 67);
inline constexpr Colour accentDark = Colour::rgb(74, 140, 38);
// Deep enough that white and the light orange of a code button's title read on it as body text.
inline constexpr Colour accentDeep = Colour::rgb(38, 102, 24);
inline constexpr Colour accentPale = Colour::rgb(214, 238, 199);
inline constexpr Colour white = Colour::rgb(255, 255, 255);
inline constexpr Colour ink = Colour::rgb(68, 72, 76);
// Dark enough for a symbol in it to read on white and the pale greys and yellow (3:1).
inline constexpr Colour grey = Colour::rgb(112, 116, 120);
inline constexpr Colour lightGrey = Colour::rgb(214, 216, 218);
inline constexpr Colour paleGrey = Colour::rgb(238, 239, 240);
inline constexpr Colour red = Colour::rgb(229, 72, 60);
// Deep enough to read on white and the pale yellow (3:1), and white on it.
inline constexpr Colour orange = Colour::rgb(196, 94, 0);
inline constexpr Colour paleYellow = Colour::rgb(255, 243, 204);
inline constexpr Colour teal = Colour::rgb(38, 150, 190);
inline constexpr Colour skin = Colour::rgb(250, 218, 184);
} // namespace palette

} // namespace imagegen
