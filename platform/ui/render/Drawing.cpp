/*
 * Builds each shape as cairo's current path with addRoundedRect or an arc, colours it with
 * setColor, then fills or strokes it. Every filler returns early on an empty rectangle, a
 * non-positive size or a clear colour, so nothing is added to the path in those cases. hairline
 * and drawPlacedImage read the current transform to size lines in device pixels and to map image
 * pixels onto points.
 */
#include "platform/ui/render/Drawing.h"

#include "platform/gfx/ScaledCopy.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

namespace ui::render {

void setColor(cairo_t* cr, Color color) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

void addRoundedRect(cairo_t* cr, const Rect& rect, double radius) {
    // Clamping to half the shorter side keeps opposite arcs from overlapping: a 40×10 rectangle
    // asked for radius 8 gets corners of 5, which makes its short ends fully round.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // The corners are traced clockwise from the top right in cairo's y-down space, one quarter
    // turn each; the new sub-path keeps the first arc from joining an earlier current point with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, rect.maxX() - r, rect.minY() + r, r, -quarter, 0);
    cairo_arc(cr, rect.maxX() - r, rect.maxY() - r, r, 0, quarter);
    cairo_arc(cr, rect.minX() + r, rect.maxY() - r, r, quarter, 2 * quarter);
    cairo_arc(cr, rect.minX() + r, rect.minY() + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void fillRect(cairo_t* cr, const Rect& rect, Color color) {
    fillRoundedRect(cr, rect, 0, color);
}

void fillRoundedRect(cairo_t* cr, const Rect& rect, double radius, Color color) {
    if (rect.isEmpty() || color.isClear()) {
        return;
    }
    addRoundedRect(cr, rect, radius);
    setColor(cr, color);
    cairo_fill(cr);
}

void strokeRoundedRectInside(cairo_t* cr, const Rect& rect, double radius, double width, Color color) {
    if (rect.isEmpty() || width <= 0 || color.isClear()) {
        return;
    }
    const double half = width / 2;
    // The path runs half a width in from the edge so that the stroke, centred on it, stays inside.
    // The radius shrinks by the same half so the stroke's outer edge keeps the asked radius: width
    // 2 and radius 6 give a path radius of 5.
    addRoundedRect(cr, rect.insetBy(half, half), std::max(0.0, radius - half));
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

double pixelInPoints(cairo_t* cr) {
    double dx = 1;
    double dy = 0;
    // A one-point step along x is measured in device pixels: at a 2× scale it is 2 pixels, so one
    // pixel is 0.5 point. A transform that gives zero falls back to 1.
    cairo_user_to_device_distance(cr, &dx, &dy);
    const double pixels = std::hypot(dx, dy);
    return pixels > 0 ? 1 / pixels : 1;
}

void hairline(cairo_t* cr, Point from, Point to, Color color) {
    const double width = pixelInPoints(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    // Half a pixel off the edge, so that the line covers one row of pixels exactly.
    const bool horizontal = std::abs(to.y - from.y) < std::abs(to.x - from.x);
    const double shiftX = horizontal ? 0 : width / 2;
    const double shiftY = horizontal ? width / 2 : 0;
    cairo_move_to(cr, from.x + shiftX, from.y + shiftY);
    cairo_line_to(cr, to.x + shiftX, to.y + shiftY);
    cairo_stroke(cr);
}

void fillCircle(cairo_t* cr, Point center, double radius, Color color) {
    if (radius <= 0 || color.isClear()) {
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, center.x, center.y, radius, 0, 2 * std::numbers::pi);
    setColor(cr, color);
    cairo_fill(cr);
}

void drawImage(cairo_t* cr, const gfx::Image& image, const Rect& rect, ContentMode mode, double opacity) {
    drawPlacedImage(cr, image, placeImage(image.size(), rect, mode), rect, opacity);
}

void drawPlacedImage(cairo_t* cr, const gfx::Image& image, const Rect& placed, const Rect& clip,
                     double opacity) {
    if (placed.isEmpty() || clip.isEmpty() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) {
        return;
    }
    // save and restore give the caller back its clip and transform.
    cairo_save(cr);
    cairo_rectangle(cr, clip.x(), clip.y(), clip.width(), clip.height());
    cairo_clip(cr);
    cairo_translate(cr, placed.x(), placed.y());
    cairo_scale(cr, placed.width() / image.pixelWidth(), placed.height() / image.pixelHeight());
    gfx::setAsDrawnSource(cr, image);
    // After the translate and scale, one user unit is one image pixel, so this clip keeps the
    // paint to the picture's own extent inside the placed rectangle.
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

} // namespace ui::render
