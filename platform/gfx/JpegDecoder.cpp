#include "platform/gfx/JpegDecoder.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace gfx {
namespace {

// libjpeg-turbo writes the rows in cairo's ARGB32 layout (a native-endian 0xAARRGGBB word), opaque.
constexpr J_COLOR_SPACE kSurfaceLayout =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the call.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void leaveOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
void ignoreMessage(j_common_ptr) {}

// Colour spaces that libjpeg converts to RGB; CMYK and YCCK pictures it cannot.
bool convertsToRGB(J_COLOR_SPACE space) {
    return space == JCS_GRAYSCALE || space == JCS_RGB || space == JCS_YCbCr;
}

int roundedUp(int value, int by) {
    return (value + by - 1) / by;
}

// What one pass over the stream is asked for: the header alone, or a part of the picture (empty:
// all of it) decoded `reduction` times smaller. The decoder cuts columns at its blocks' edges, so
// its rows (target) may start `skip` columns before the part and end after it.
struct Pass {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool convertible = false;
    PixelRect part;
    int reduction = 1;
    cairo_surface_t* target = nullptr;
    int skip = 0;
    int partWidth = 0;
    bool complete = false;
};

// Only trivially destructible objects live in this frame, so the jump back skips no destructor. A
// failure after the target was made leaves it with the rows decoded so far (the rest transparent)
// and the pass incomplete.
void run(std::string_view bytes, std::uint32_t maxPixelsPerSide, bool decodePixels, Pass& pass) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leaveOnError;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return;
    }
    pass.width = info.image_width;
    pass.height = info.image_height;
    pass.convertible = convertsToRGB(info.jpeg_color_space);
    if (!decodePixels || pass.width == 0 || pass.height == 0 || pass.width > maxPixelsPerSide ||
        pass.height > maxPixelsPerSide || !pass.convertible) {
        pass.complete = !decodePixels;
        jpeg_destroy_decompress(&info);
        return;
    }
    if (pass.part.width <= 0 || pass.part.height <= 0) {
        pass.part = {0, 0, static_cast<int>(pass.width), static_cast<int>(pass.height)};
    }
    info.out_color_space = kSurfaceLayout;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(pass.reduction);
    jpeg_start_decompress(&info);
    // The part in reduced pixels: the whole ones that cover it.
    const int r = pass.reduction;
    const auto outWidth = static_cast<int>(info.output_width);
    const auto outHeight = static_cast<int>(info.output_height);
    const int left = std::clamp(pass.part.x / r, 0, outWidth - 1);
    const int top = std::clamp(pass.part.y / r, 0, outHeight - 1);
    const int right = std::clamp(roundedUp(pass.part.x + pass.part.width, r), left + 1, outWidth);
    const int bottom = std::clamp(roundedUp(pass.part.y + pass.part.height, r), top + 1, outHeight);
    auto firstColumn = static_cast<JDIMENSION>(left);
    auto columns = static_cast<JDIMENSION>(right - left);
    if (columns < info.output_width) {
        jpeg_crop_scanline(&info, &firstColumn, &columns);
    }
    pass.skip = left - static_cast<int>(firstColumn);
    pass.partWidth = right - left;
    pass.target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(columns), bottom - top);
    if (cairo_surface_status(pass.target) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pass.target);
        pass.target = nullptr;
        jpeg_destroy_decompress(&info);
        return;
    }
    cairo_surface_flush(pass.target);
    unsigned char* rows = cairo_image_surface_get_data(pass.target);
    const int stride = cairo_image_surface_get_stride(pass.target);
    if (top > 0) {
        jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(top));
    }
    while (static_cast<int>(info.output_scanline) < bottom) {
        JSAMPROW row =
            rows + static_cast<std::ptrdiff_t>(static_cast<int>(info.output_scanline) - top) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // What follows the part is not wanted.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    pass.complete = true;
}

// The pass's rows as a surface of the part alone: a view on them, keeping them alive, when the
// decoder's rows are wider.
cairo_surface_t* partOf(const Pass& pass) {
    cairo_surface_mark_dirty(pass.target);
    if (pass.skip == 0 && pass.partWidth == cairo_image_surface_get_width(pass.target)) {
        return pass.target;
    }
    const int stride = cairo_image_surface_get_stride(pass.target);
    unsigned char* first =
        cairo_image_surface_get_data(pass.target) + static_cast<std::ptrdiff_t>(pass.skip) * 4;
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        first, CAIRO_FORMAT_ARGB32, pass.partWidth, cairo_image_surface_get_height(pass.target), stride);
    static cairo_user_data_key_t keeps;
    cairo_surface_set_user_data(view, &keeps, pass.target, [](void* rows) {
        cairo_surface_destroy(static_cast<cairo_surface_t*>(rows));
    });
    return view;
}

// A JPEG's bytes, decoded part by part as the pictures made from it are drawn or read.
class JpegSource final : public Image::PixelSource {
public:
    JpegSource(std::shared_ptr<const std::string> bytes, std::uint32_t maxPixelsPerSide)
        : bytes_(std::move(bytes)), maxPixelsPerSide_(maxPixelsPerSide) {}

    cairo_surface_t* decode(const PixelRect& part, int reduction) const override {
        Pass pass;
        pass.part = part;
        pass.reduction = reduction;
        run(*bytes_, maxPixelsPerSide_, true, pass);
        if (pass.target) {
            return partOf(pass);
        }
        const int width = roundedUp(part.x + part.width, reduction) - part.x / reduction;
        const int height = roundedUp(part.y + part.height, reduction) - part.y / reduction;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
    }

private:
    std::shared_ptr<const std::string> bytes_;
    std::uint32_t maxPixelsPerSide_;
};

// One pass over the whole picture at the reduction; false (holding nothing) when it fails.
bool decodeWhole(std::string_view bytes, std::uint32_t maxPixelsPerSide, int reduction, Pass& pass) {
    pass.reduction = reduction;
    run(bytes, maxPixelsPerSide, true, pass);
    if (!pass.complete && pass.target) {
        cairo_surface_destroy(pass.target);
        pass.target = nullptr;
    }
    return pass.complete;
}

} // namespace

bool JpegDecoder::looksLikeJpeg(std::string_view bytes) {
    return bytes.starts_with("\xFF\xD8");
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> JpegDecoder::pixelSize(std::string_view bytes) {
    Pass header;
    if (!looksLikeJpeg(bytes))
        return std::nullopt;
    run(bytes, 0, false, header);
    if (!header.complete)
        return std::nullopt;
    return std::pair{header.width, header.height};
}

ImagePtr JpegDecoder::decode(std::string_view bytes, std::uint32_t maxPixelsPerSide, double scale) {
    Pass pass;
    if (!looksLikeJpeg(bytes) || !decodeWhole(bytes, maxPixelsPerSide, 1, pass))
        return nullptr;
    return Image::adoptSurface(partOf(pass), scale);
}

ImagePtr JpegDecoder::decodeReduced(std::shared_ptr<const std::string> bytes, std::uint32_t maxPixelsPerSide,
                                    int reduction, double scale) {
    Pass pass;
    if (!bytes || !looksLikeJpeg(*bytes) || !decodeWhole(*bytes, maxPixelsPerSide, reduction, pass))
        return nullptr;
    return Image::fromSource(std::make_shared<JpegSource>(std::move(bytes), maxPixelsPerSide),
                             static_cast<int>(pass.width), static_cast<int>(pass.height), scale, partOf(pass),
                             reduction);
}

ImagePtr JpegDecoder::decodeWhenDrawn(std::shared_ptr<const std::string> bytes,
                                      std::uint32_t maxPixelsPerSide, double scale) {
    if (!bytes || !looksLikeJpeg(*bytes))
        return nullptr;
    Pass header;
    run(*bytes, 0, false, header);
    if (!header.complete || header.width == 0 || header.height == 0 || header.width > maxPixelsPerSide ||
        header.height > maxPixelsPerSide || !header.convertible)
        return nullptr;
    return Image::fromSource(std::make_shared<JpegSource>(std::move(bytes), maxPixelsPerSide),
                             static_cast<int>(header.width), static_cast<int>(header.height), scale);
}

} // namespace gfx
