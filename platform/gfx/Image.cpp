#include "platform/gfx/Image.h"

#include "platform/core/Paths.h"
#include "platform/gfx/PngEncoder.h"

#include <cairo.h>
#include <cstring>
#include <map>
#include <mutex>

namespace gfx {

namespace {

struct PngReader {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// PNGs without alpha decode as RGB24; the pixels are kept as ARGB32 so that readers need one layout.
cairo_surface_t* asARGB32(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        return surface;
    }
    cairo_surface_t* converted = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(converted);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return converted;
}

std::mutex cacheMutex;
std::map<std::string, ImagePtr>& cache() {
    static std::map<std::string, ImagePtr> images;
    return images;
}

} // namespace

Image::Image(cairo_surface_t* surface, double scale, std::string name)
    : surface_(surface), scale_(scale > 0 ? scale : 1.0), name_(std::move(name)) {}

Image::~Image() {
    cairo_surface_destroy(surface_);
}

ImagePtr Image::adoptSurface(cairo_surface_t* surface, double scale, std::string name) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        if (surface) {
            cairo_surface_destroy(surface);
        }
        return nullptr;
    }
    surface = asARGB32(surface);
    cairo_surface_flush(surface);
    return ImagePtr(new Image(surface, scale, std::move(name)));
}

ImagePtr Image::fromPNGData(std::string_view bytes, double scale) {
    PngReader reader{bytes};
    return adoptSurface(cairo_image_surface_create_from_png_stream(readPng, &reader), scale);
}

ImagePtr Image::named(const std::string& requested) {
    // Some callers name the file ("arrow.png", "arrow@2x.png"): the resource is the same.
    std::string name = requested;
    for (const std::string_view suffix : {std::string_view(".png"), std::string_view("@2x")}) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
        }
    }
    // A name is a file name inside the images folder, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.front() == '.') {
        return nullptr;
    }
    const std::filesystem::path folder = core::Paths::resources() / "images";
    const struct {
        std::string file;
        double scale;
    } candidates[] = {{name + "@2x.png", 2.0}, {name + ".png", 1.0}};
    std::lock_guard lock(cacheMutex);
    for (const auto& candidate : candidates) {
        const std::string path = (folder / candidate.file).string();
        if (auto found = cache().find(path); found != cache().end()) {
            return found->second;
        }
        std::optional<std::string> bytes = core::readFile(path);
        if (!bytes) {
            continue;
        }
        PngReader reader{*bytes};
        if (ImagePtr image = adoptSurface(cairo_image_surface_create_from_png_stream(readPng, &reader),
                                          candidate.scale, name)) {
            cache().emplace(path, image);
            return image;
        }
    }
    return nullptr;
}

ImagePtr Image::filled(Size points, double scale, Color color) {
    const int width = std::max(1, static_cast<int>(points.width * scale));
    const int height = std::max(1, static_cast<int>(points.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return adoptSurface(surface, scale);
}

ImagePtr Image::fromRGBRows(const unsigned char* rgb, int width, int height, std::size_t bytesPerRow,
                            double scale) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* target = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        const unsigned char* source = rgb + static_cast<std::size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x, source += 3) {
            target[x] =
                0xFF000000u | (std::uint32_t{source[0]} << 16) | (std::uint32_t{source[1]} << 8) | source[2];
        }
    }
    cairo_surface_mark_dirty(surface);
    return adoptSurface(surface, scale);
}

Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Image::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

std::string Image::pngData() const {
    return encodePNG(surface_);
}

std::uint32_t Image::pixelARGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return 0;
    }
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel;
}

Color Image::pixelColor(int x, int y) const {
    const std::uint32_t pixel = pixelARGB(x, y);
    const double alpha = (pixel >> 24) / 255.0;
    if (alpha == 0) {
        return Color::clear();
    }
    auto channel = [&](int shift) { return ((pixel >> shift) & 0xff) / 255.0 / alpha; };
    return {channel(16), channel(8), channel(0), alpha};
}

} // namespace gfx
