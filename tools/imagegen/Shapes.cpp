/*
 * Path helpers shared by the picture drawers. Two of them add closed sub-paths without painting,
 * and strokeLine strokes a single round-capped segment straight away.
 */
#include "tools/imagegen/Shapes.h"

#include <algorithm>
#include <numbers>

namespace imagegen {

void addRoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // The radius is capped at half the shorter side, so a radius too large for the box gives a
    // pill or a circle instead of crossing arcs.
    const double r = std::min({radius, width / 2, height / 2});
    constexpr double quarter = std::numbers::pi / 2;
    // A new sub-path stops the first arc from being joined by a line to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + height - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void addCircle(cairo_t* cr, double centreX, double centreY, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centreX, centreY, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

// The line width and the round cap stay set on the context after this call.
void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace imagegen
