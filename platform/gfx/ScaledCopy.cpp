#include "platform/gfx/ScaledCopy.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace gfx {
namespace {

// Pictures under this many pixels (icons) are scaled as they are drawn; copies over this many
// (a picture far larger than the screen) are not made.
constexpr long long kSmallPicture = 64 * 64;
constexpr long long kLargestCopy = 2048 * 2048;

} // namespace

std::optional<PixelSize> scaledCopySize(PixelSize picture, Size placed, double scaleX, double scaleY) {
    if (static_cast<long long>(picture.width) * picture.height < kSmallPicture)
        return std::nullopt;
    const long long width = std::llround(std::abs(placed.width * scaleX));
    const long long height = std::llround(std::abs(placed.height * scaleY));
    if (width <= 0 || height <= 0 || width * height > kLargestCopy ||
        (width == picture.width && height == picture.height))
        return std::nullopt;
    return PixelSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

ImagePtr scaledCopy(const Image& picture, PixelSize size, Size placed) {
    const auto width = static_cast<int>(size.width);
    const auto height = static_cast<int>(size.height);
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(pixels);
    cairo_scale(cr, static_cast<double>(width) / picture.pixelWidth(),
                static_cast<double>(height) / picture.pixelHeight());
    setAsDrawnSource(cr, picture);
    cairo_paint(cr);
    cairo_destroy(cr);
    return Image::adoptSurface(pixels, width / placed.width);
}

int scaledCopyReduction(PixelSize picture, PixelSize size) {
    // The copy's user space is the picture's pixels, scaled by these each way (see scaledCopy).
    return Image::reductionFor(std::max(static_cast<double>(size.width) / picture.width,
                                        static_cast<double>(size.height) / picture.height));
}

void setAsDrawnSource(cairo_t* cr, const Image& picture) {
    picture.setAsSource(cr);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
}

} // namespace gfx
