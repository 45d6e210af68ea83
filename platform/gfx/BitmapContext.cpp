#include "platform/gfx/BitmapContext.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace gfx {

BitmapContext::BitmapContext(Size points, double scale, Origin origin)
    : scale_(scale > 0 ? scale : 1.0), origin_(origin) {
    const int width = std::max(1, static_cast<int>(points.width * scale_));
    const int height = std::max(1, static_cast<int>(points.height * scale_));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    if (origin_ == Origin::BottomLeft) {
        cairo_translate(cr_, 0, height);
        cairo_scale(cr_, scale_, -scale_);
    } else {
        cairo_scale(cr_, scale_, scale_);
    }
}

BitmapContext::~BitmapContext() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

int BitmapContext::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int BitmapContext::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

void BitmapContext::moveTo(Point p) {
    cairo_move_to(cr_, p.x, p.y);
}

void BitmapContext::lineTo(Point p) {
    if (!cairo_has_current_point(cr_)) {
        cairo_move_to(cr_, p.x, p.y);
        return;
    }
    cairo_line_to(cr_, p.x, p.y);
}

void BitmapContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    if (clockwise) {
        cairo_arc_negative(cr_, center.x, center.y, radius, startAngle, endAngle);
    } else {
        cairo_arc(cr_, center.x, center.y, radius, startAngle, endAngle);
    }
}

void BitmapContext::addRect(const Rect& rect) {
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
}

void BitmapContext::closePath() {
    cairo_close_path(cr_);
}

void BitmapContext::clip() {
    cairo_clip(cr_);
}

void BitmapContext::fillPath() {
    cairo_set_source_rgba(cr_, fill_.red, fill_.green, fill_.blue, fill_.alpha);
    cairo_fill(cr_);
}

void BitmapContext::strokePath() {
    cairo_set_source_rgba(cr_, stroke_.red, stroke_.green, stroke_.blue, stroke_.alpha);
    cairo_set_line_width(cr_, lineWidth_);
    cairo_stroke(cr_);
}

void BitmapContext::fillRect(const Rect& rect) {
    cairo_new_path(cr_);
    addRect(rect);
    fillPath();
}

void BitmapContext::drawImage(const Image& image, const Rect& rect) {
    if (rect.isEmpty()) {
        return;
    }
    cairo_save(cr_);
    cairo_new_path(cr_);
    const double sx = rect.width() / image.pixelWidth();
    const double sy = rect.height() / image.pixelHeight();
    if (origin_ == Origin::BottomLeft) {
        cairo_translate(cr_, rect.x(), rect.y() + rect.height());
        cairo_scale(cr_, sx, -sy);
    } else {
        cairo_translate(cr_, rect.x(), rect.y());
        cairo_scale(cr_, sx, sy);
    }
    cairo_set_source_surface(cr_, image.surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

ImagePtr BitmapContext::makeImage() const {
    cairo_surface_flush(surface_);
    const int width = pixelWidth();
    const int height = pixelHeight();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(copy);
    const int stride = cairo_image_surface_get_stride(surface_);
    const int copyStride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y) {
        std::memcpy(cairo_image_surface_get_data(copy) + y * copyStride,
                    cairo_image_surface_get_data(surface_) + y * stride, static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(copy);
    return Image::adoptSurface(copy, scale_);
}

} // namespace gfx
