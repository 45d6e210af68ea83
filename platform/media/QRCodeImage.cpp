#include "platform/media/QRCodeImage.h"

#include "platform/media/QrencodeLibrary.h"

#include <cairo.h>
#include <cmath>
#include <memory>
#include <optional>

namespace media {
namespace {

struct QRcodeFree {
    const QrencodeLibrary* library;
    void operator()(QRcode* code) const { library->free(code); }
};
using QRcodePtr = std::unique_ptr<QRcode, QRcodeFree>;

// None without libqrencode, as for a text no version holds.
QRcodePtr encode(std::string_view text) {
    const QrencodeLibrary* library = QrencodeLibrary::load();
    if (text.empty() || library == nullptr) {
        return QRcodePtr(nullptr, QRcodeFree{library});
    }
    // Version 0 asks for the smallest version that fits.
    return QRcodePtr(library->encodeData(static_cast<int>(text.size()),
                                         reinterpret_cast<const unsigned char*>(text.data()), 0,
                                         QR_ECLEVEL_L),
                     QRcodeFree{library});
}

// Paints the code's modules and quiet zone into a square of sidePixels at (x, y); false when a module
// would be under one pixel.
bool paintCode(cairo_t* cairo, const QRcode& code, double x, double y, int sidePixels) {
    const int modules = code.width + 2 * QRCodeImage::kQuietZoneModules;
    const int modulePixels = sidePixels / modules;
    if (modulePixels < 1) {
        return false;
    }
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_rectangle(cairo, x, y, sidePixels, sidePixels);
    cairo_fill(cairo);
    const double offset = std::floor((sidePixels - modulePixels * modules) / 2.0) +
                          QRCodeImage::kQuietZoneModules * modulePixels;
    cairo_set_source_rgb(cairo, 0, 0, 0);
    for (int row = 0; row < code.width; ++row) {
        for (int column = 0; column < code.width; ++column) {
            if (code.data[row * code.width + column] & 1) {
                cairo_rectangle(cairo, x + offset + column * modulePixels, y + offset + row * modulePixels,
                                modulePixels, modulePixels);
            }
        }
    }
    cairo_fill(cairo);
    return true;
}

// A picture of width x height pixels: the background (none: transparent) and the code in a square of
// sidePixels at (x, y). No picture when the text cannot be encoded or a module would be under a pixel.
gfx::ImagePtr pictureWithCode(std::string_view text, int width, int height, std::optional<gfx::Color> background,
                              double x, double y, int sidePixels, double scale) {
    const QRcodePtr code = encode(text);
    if (!code || width <= 0 || height <= 0) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    if (background) {
        cairo_set_source_rgba(cairo, background->red, background->green, background->blue, background->alpha);
        cairo_paint(cairo);
    }
    const bool painted = paintCode(cairo, *code, x, y, sidePixels);
    cairo_destroy(cairo);
    if (!painted) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return gfx::Image::adoptSurface(surface, scale);
}

} // namespace

gfx::ImagePtr QRCodeImage::imageForText(std::string_view text, double widthPoints, double scale) {
    const int side = static_cast<int>(std::lround(widthPoints * scale));
    return pictureWithCode(text, side, side, std::nullopt, 0, 0, side, scale);
}

gfx::ImagePtr QRCodeImage::frameWithCode(std::string_view text, gfx::Size sizePoints, gfx::Point windowOrigin,
                                         double windowSide, double scale) {
    // A dim grey desk around the code.
    return pictureWithCode(text, static_cast<int>(std::lround(sizePoints.width * scale)),
                           static_cast<int>(std::lround(sizePoints.height * scale)),
                           gfx::Color{0.35, 0.37, 0.4, 1}, std::round(windowOrigin.x * scale),
                           std::round(windowOrigin.y * scale), static_cast<int>(std::lround(windowSide * scale)),
                           scale);
}

} // namespace media
