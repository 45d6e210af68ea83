#include "platform/gfx/ScaledCopy.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <pixman.h>

namespace gfx {
namespace {

// Pictures under this many pixels (icons) are scaled as they are drawn; copies over this many
// (a picture far larger than the screen) are not made.
constexpr long long kSmallPicture = 64 * 64;
constexpr long long kLargestCopy = 2048 * 2048;

// The filter of a drawing's source (setAsDrawnSource), as cairo's image surfaces apply its good
// filter: a box as wide as the source pixels one pixel of the copy covers, up to 16, each way;
// bilinear where that is under 4/3 both ways. `step`: source pixels per pixel of the copy.
void setDrawnFilter(pixman_image_t* image, double stepX, double stepY) {
    const auto width = [](double step) { return step < 4.0 / 3 ? 1.0 : std::min(step, 16.0); };
    const double wide = width(stepX);
    const double high = width(stepY);
    if (wide == 1 && high == 1) {
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        return;
    }
    // Phases enough that a step of the copy moves the kernel by at most 1/128 of a source pixel.
    const auto subsampleBits = [](double size) {
        int bits = 0;
        while (size * (1 << bits) <= 128.0)
            ++bits;
        return bits;
    };
    int count = 0;
    pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(wide), pixman_double_to_fixed(high), PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, subsampleBits(wide), subsampleBits(high));
    pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count);
    std::free(parameters);
}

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
    const double scaleX = static_cast<double>(width) / picture.pixelWidth();
    const double scaleY = static_cast<double>(height) / picture.pixelHeight();
    // The pixels a drawing at this scale would read, as setAsSource chooses them.
    const Image::SourceRows source = picture.sourceRows(std::max(scaleX, scaleY));
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return nullptr;
    }
    cairo_surface_flush(pixels);
    pixman_image_t* from = pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, source.width, source.height,
        reinterpret_cast<std::uint32_t*>(const_cast<unsigned char*>(source.rows.data)), source.rows.stride);
    pixman_image_t* to = pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, width, height,
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(pixels)),
        cairo_image_surface_get_stride(pixels));
    // Copy pixel d shows the picture's pixel p = d / scale, which is the source's (p + offset) / reduction.
    const double stepX = 1.0 / (scaleX * source.reduction);
    const double stepY = 1.0 / (scaleY * source.reduction);
    pixman_transform_t toSource{
        {{pixman_double_to_fixed(stepX), 0,
          pixman_double_to_fixed(static_cast<double>(source.offsetX) / source.reduction)},
         {0, pixman_double_to_fixed(stepY),
          pixman_double_to_fixed(static_cast<double>(source.offsetY) / source.reduction)},
         {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(from, &toSource);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    setDrawnFilter(from, stepX, stepY);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(from);
    pixman_image_unref(to);
    cairo_surface_mark_dirty(pixels);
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
