/*
 * Draws the animated and overlay pictures: progress ring and spinner frames, the voice messages'
 * wave icons, and the recording overlay's level meter, cancel glyph and backdrop. Each series
 * comes from one maker called with its frame, wave or level number. numbered turns that number
 * into the picture's name.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace imagegen {
namespace {

constexpr double pi = std::numbers::pi;
constexpr int frameCount = 8;

std::string numbered(const char* stem, int n, int digits = 1) {
    char text[64];
    // %0*d pads to the given width with zeros: ("record_animate_", 3, 2) gives record_animate_03,
    // and the default width gives progress_3. Names longer than 63 characters would be cut.
    std::snprintf(text, sizeof text, "%s%0*d", stem, digits, n);
    return text;
}

// A ring that fills clockwise from the top, one eighth per frame.
ImageRecipe progressFrame(int frame) {
    return {numbered("progress_", frame), 60, 60, [frame](cairo_t* cr, double w, double h) {
                // Six units in from the edge leaves room for half the 5-unit line.
                const double radius = w / 2 - 6;
                cairo_set_line_width(cr, 5);
                addCircle(cr, w / 2, h / 2, radius);
                palette::white.withAlpha(0.25).apply(cr);
                cairo_stroke(cr);
                cairo_new_sub_path(cr);
                // Starts at the top and sweeps frame eighths of a turn: frame 2 covers a quarter,
                // frame 8 the full circle.
                cairo_arc(cr, w / 2, h / 2, radius, -pi / 2, -pi / 2 + 2 * pi * frame / frameCount);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                palette::accent.apply(cr);
                cairo_stroke(cr);
            }};
}

// Eight dots on a circle; the brightest one moves on by one place per frame, the others fade behind it.
ImageRecipe rotatingFrame(int frame) {
    return {numbered("rotating_", frame), 60, 60, [frame](cairo_t* cr, double w, double h) {
                for (int dot = 0; dot < frameCount; ++dot) {
                    const double angle = -pi / 2 + 2 * pi * dot / frameCount;
                    // Adding frameCount keeps the left side non-negative before %. For frame 1,
                    // dot 0 is 0 behind (radius 5.5, opaque) and dot 7 is 1 behind. Dot 1 is 7
                    // behind, the faintest, at radius 3.05 and alpha 0.23.
                    const int behind = (frame - 1 - dot + frameCount) % frameCount;
                    addCircle(cr, w / 2 + 20 * std::cos(angle), h / 2 + 20 * std::sin(angle),
                              5.5 - behind * 0.35);
                    palette::accent.withAlpha(1.0 - behind * 0.11).apply(cr);
                    cairo_fill(cr);
                }
            }};
}

// Sound waves beside a dot, `waves` of them; own messages point right in white, received ones left in ink.
ImageRecipe signalFrame(const char* stem, int waves, bool pointsRight) {
    return {numbered(stem, waves), 20, 20, [waves, pointsRight](cairo_t* cr, double w, double h) {
                // The dot sits 4 units in from the side opposite the direction the waves open
                // towards.
                const double originX = pointsRight ? 4 : w - 4;
                const double facing = pointsRight ? 0 : pi;
                (pointsRight ? palette::white : palette::ink).apply(cr);
                cairo_move_to(cr, originX, h / 2);
                // A quarter-turn wedge of radius 3.5, centred on the facing direction.
                cairo_arc(cr, originX, h / 2, 3.5, facing - pi / 4, facing + pi / 4);
                cairo_close_path(cr);
                cairo_fill(cr);
                cairo_set_line_width(cr, 2);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                // Starting at 1 gives waves - 1 arcs, so 1 wave is the dot alone. Arc radii go 8,
                // then 12.5.
                for (int wave = 1; wave < waves; ++wave) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, originX, h / 2, 3.5 + wave * 4.5, facing - pi / 4, facing + pi / 4);
                    cairo_stroke(cr);
                }
            }};
}

// The recording overlay's level meter: a microphone and a column of bars, one more per level.
ImageRecipe recordLevel(int level) {
    return {numbered("record_animate_", level, 2), 100, 100, [level](cairo_t* cr, double w, double h) {
                drawGlyph(cr, Glyph::Microphone, palette::white, w * 0.36, h / 2, 56);
                constexpr int bars = 13;
                for (int bar = 0; bar < bars; ++bar) {
                    // Bars climb 4 units each from 26 below the middle and widen by 1.3 units per
                    // bar.
                    const double y = h / 2 + 26 - bar * 4;
                    cairo_rectangle(cr, w * 0.66, y, 6 + bar * 1.3, 2);
                    // A bar is lit when its index is below level - 1: level 1 lights none and
                    // level 14 lights all 13.
                    palette::white.withAlpha(bar < level - 1 ? 1.0 : 0.2).apply(cr);
                    cairo_fill(cr);
                }
            }};
}

} // namespace

ImageRecipes frameImages() {
    ImageRecipes recipes;
    recipes.push_back({"hud_bg_image", 260, 120, [](cairo_t* cr, double w, double h) {
                         addRoundedRect(cr, 0, 0, w, h, 10);
                         // Opaque: the overlay's text must read over whatever screen lies beneath.
                         Colour::rgb(24, 26, 28).apply(cr);
                         cairo_fill(cr);
                     }});
    for (int frame = 1; frame <= frameCount; ++frame)
        recipes.push_back(progressFrame(frame));
    for (int frame = 1; frame <= frameCount; ++frame)
        recipes.push_back(rotatingFrame(frame));
    for (int waves = 1; waves <= 3; ++waves) {
        recipes.push_back(signalFrame("send_signal_", waves, true));
        recipes.push_back(signalFrame("reply_signal_", waves, false));
    }
    // Levels 1 to 14 give the names record_animate_01 to record_animate_14.
    for (int level = 1; level <= 14; ++level)
        recipes.push_back(recordLevel(level));
    recipes.push_back(glyphImage("record_cancel", 100, 100, Glyph::Undo, palette::white, 60));
    return recipes;
}

} // namespace imagegen
