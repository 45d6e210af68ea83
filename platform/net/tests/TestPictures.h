#pragma once

#include "platform/gfx/Image.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <string>

namespace net::testing {

// PNG bytes of a picture of one opaque colour (0xRRGGBB).
inline std::string solidPng(int width, int height, std::uint32_t rgb) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint32_t pixel = 0xff000000u | rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
    cairo_surface_mark_dirty(surface);
    return gfx::Image::adoptSurface(surface, 1.0)->pngData();
}

// PNG bytes of opaque noise, which compresses badly: about 3 bytes a pixel.
inline std::string noisePng(int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t state = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            const std::uint32_t pixel = 0xff000000u | (state >> 8);
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
        }
    }
    cairo_surface_mark_dirty(surface);
    return gfx::Image::adoptSurface(surface, 1.0)->pngData();
}

// The colour of a picture's first pixel as 0xRRGGBB.
inline std::uint32_t firstPixelRgb(const gfx::Image& image) {
    return image.pixelARGB(0, 0) & 0xffffffu;
}

} // namespace net::testing
