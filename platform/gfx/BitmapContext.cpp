/*
 * Offscreen drawing: newBitmap makes an image surface and a cairo context scaled from points to
 * pixels, the constructor hands that context to GraphicsContext, and makeImage copies the pixels
 * into an Image. positive() turns a non-positive or NaN scale into 1, both for the surface and for
 * the scale kept.
 */
#include "platform/gfx/BitmapContext.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace gfx {

namespace {

// A cairo context on a new transparent surface, its user space in points; the context holds the
// only reference to the surface, and the caller the only one to the context.
cairo_t* newBitmap(Size points, double scale, GraphicsContext::Origin origin) {
    // Truncated, then clamped: 10.5 points at scale 2 gives 21 pixels, and 0.3 points at scale 1
    // gives 1 pixel, not 0.
    const int width = std::max(1, static_cast<int>(points.width * scale));
    const int height = std::max(1, static_cast<int>(points.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The context keeps its own reference, so the surface lives exactly as long as the context.
    cairo_surface_destroy(surface);
    if (origin == GraphicsContext::Origin::BottomLeft) {
        // This translation is still in pixels, since no scale is set yet. With a pixel height of
        // 20 and scale 2, user y 0 lands on device row 20 and user y 10 on row 0.
        cairo_translate(cr, 0, height);
        cairo_scale(cr, scale, -scale);
    } else {
        cairo_scale(cr, scale, scale);
    }
    return cr;
}

// NaN fails the comparison too, so it also becomes 1.
double positive(double scale) {
    return scale > 0 ? scale : 1.0;
}

} // namespace

BitmapContext::BitmapContext(Size points, double scale, Origin origin)
    : GraphicsContext(newBitmap(points, positive(scale), origin), origin), scale_(positive(scale)) {
    // After this the base's destructor releases the last reference, which frees the surface as
    // well.
    cairo_destroy(cr_); // the base keeps its own reference
}

int BitmapContext::pixelWidth() const {
    return cairo_image_surface_get_width(cairo_get_target(cr_));
}

int BitmapContext::pixelHeight() const {
    return cairo_image_surface_get_height(cairo_get_target(cr_));
}

// The copy is independent, so drawing into the context later does not change the picture.
ImagePtr BitmapContext::makeImage(std::string name) const {
    cairo_surface_t* surface = cairo_get_target(cr_);
    // Flushing first makes any pending drawing reach the memory that is copied.
    cairo_surface_flush(surface);
    const int width = pixelWidth();
    const int height = pixelHeight();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(copy);
    const int stride = cairo_image_surface_get_stride(surface);
    const int copyStride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y) {
        // Each row is copied up to its pixels (4 bytes each), without relying on the two strides
        // being equal.
        std::memcpy(cairo_image_surface_get_data(copy) + y * copyStride,
                    cairo_image_surface_get_data(surface) + y * stride, static_cast<std::size_t>(width) * 4);
    }
    // Tells cairo the copy's memory was written directly; adoptSurface then takes over the copy.
    cairo_surface_mark_dirty(copy);
    return Image::adoptSurface(copy, scale_, std::move(name));
}

} // namespace gfx
