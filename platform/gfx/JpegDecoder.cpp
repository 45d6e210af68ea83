#include "platform/gfx/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace gfx {
namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the call.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void leaveOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void ignoreMessage(j_common_ptr) {}

struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char>* rgb = nullptr; // filled when not null
};

// Only trivially destructible objects live in this frame, so the jump back skips no destructor.
bool run(std::string_view bytes, std::uint32_t maxPixelsPerSide, Decoded& out) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leaveOnError;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = info.image_width;
    out.height = info.image_height;
    if (!out.rgb || out.width == 0 || out.height == 0 || out.width > maxPixelsPerSide || out.height > maxPixelsPerSide) {
        jpeg_destroy_decompress(&info);
        return out.rgb == nullptr;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.rgb->resize(std::size_t{out.width} * out.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgb->data() + std::size_t{info.output_scanline} * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool JpegDecoder::looksLikeJpeg(std::string_view bytes) { return bytes.starts_with("\xFF\xD8"); }

std::optional<std::pair<std::uint32_t, std::uint32_t>> JpegDecoder::pixelSize(std::string_view bytes) {
    Decoded header;
    if (!looksLikeJpeg(bytes) || !run(bytes, 0, header))
        return std::nullopt;
    return std::pair{header.width, header.height};
}

ImagePtr JpegDecoder::decode(std::string_view bytes, std::uint32_t maxPixelsPerSide, double scale) {
    if (!looksLikeJpeg(bytes))
        return nullptr;
    std::vector<unsigned char> rgb;
    Decoded decoded{0, 0, &rgb};
    if (!run(bytes, maxPixelsPerSide, decoded) || rgb.empty())
        return nullptr;
    return Image::fromRGBRows(rgb.data(), static_cast<int>(decoded.width), static_cast<int>(decoded.height),
                              std::size_t{decoded.width} * 3, scale);
}

} // namespace gfx
