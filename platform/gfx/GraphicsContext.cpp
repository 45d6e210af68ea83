/*
 * Wraps a cairo context in the calls views draw with. The constructor takes a reference and saves
 * cairo's state, and the destructor restores it and drops the reference, so a clip set through the
 * wrapper does not outlast it. Fill colour, stroke colour and line width live in the wrapper and
 * are set on cairo at each fill or stroke.
 */
#include "platform/gfx/GraphicsContext.h"

#include <cairo.h>

namespace gfx {

GraphicsContext::GraphicsContext(cairo_t* cr, Origin origin) : cr_(cairo_reference(cr)), origin_(origin) {
    cairo_save(cr_);
    // Clears any path the caller left, so the first fill or stroke through this context starts
    // from nothing.
    cairo_new_path(cr_);
}

GraphicsContext::~GraphicsContext() {
    // Restoring before dropping the reference pairs with the constructor's save while the context
    // is still certainly alive.
    cairo_restore(cr_);
    cairo_destroy(cr_);
}

void GraphicsContext::moveTo(Point p) {
    cairo_move_to(cr_, p.x, p.y);
}

void GraphicsContext::lineTo(Point p) {
    // With no current point, the point starts a new subpath instead of drawing a line to it.
    if (!cairo_has_current_point(cr_)) {
        cairo_move_to(cr_, p.x, p.y);
        return;
    }
    cairo_line_to(cr_, p.x, p.y);
}

void GraphicsContext::addArc(Point center, double radius, double startAngle, double endAngle,
                             bool clockwise) {
    if (clockwise) {
        // cairo_arc_negative runs towards decreasing angles, which gives the clockwise sense
        // documented for this call.
        cairo_arc_negative(cr_, center.x, center.y, radius, startAngle, endAngle);
    } else {
        cairo_arc(cr_, center.x, center.y, radius, startAngle, endAngle);
    }
}

void GraphicsContext::addRect(const Rect& rect) {
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
}

void GraphicsContext::closePath() {
    cairo_close_path(cr_);
}

void GraphicsContext::clip() {
    // cairo_clip uses up the path, so the next shape starts fresh.
    cairo_clip(cr_);
}

void GraphicsContext::fillPath() {
    // The source is set again at each fill because strokes and drawImage change cairo's source in
    // between.
    cairo_set_source_rgba(cr_, fill_.red, fill_.green, fill_.blue, fill_.alpha);
    cairo_fill(cr_);
}

void GraphicsContext::strokePath() {
    cairo_set_source_rgba(cr_, stroke_.red, stroke_.green, stroke_.blue, stroke_.alpha);
    cairo_set_line_width(cr_, lineWidth_);
    cairo_stroke(cr_);
}

void GraphicsContext::fillRect(const Rect& rect) {
    // Any path built so far is discarded, so only this rectangle is filled.
    cairo_new_path(cr_);
    addRect(rect);
    fillPath();
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
    // Returns early so the picture is never scaled to nothing.
    if (rect.isEmpty()) {
        return;
    }
    cairo_save(cr_);
    cairo_new_path(cr_);
    // One user unit becomes one picture pixel: a 100×50-pixel picture in a 50×25 rectangle gives
    // 0.5 on both axes.
    const double sx = rect.width() / image.pixelWidth();
    const double sy = rect.height() / image.pixelHeight();
    if (origin_ == Origin::BottomLeft) {
        // The origin moves to the rectangle's far y edge and y is flipped, so the picture's first
        // row still appears at the top.
        cairo_translate(cr_, rect.x(), rect.y() + rect.height());
        cairo_scale(cr_, sx, -sy);
    } else {
        cairo_translate(cr_, rect.x(), rect.y());
        cairo_scale(cr_, sx, sy);
    }
    image.setAsSource(cr_);
    // Pad repeats the edge pixels outward, so filtering at the border does not blend in
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

} // namespace gfx
