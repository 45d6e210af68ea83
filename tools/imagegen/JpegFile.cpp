/*
 * Encodes a cairo image surface as a JPEG by handing libjpeg one 8-bit RGB row at a time. The
 * surface is flushed first so that pending drawing reaches its pixel data. Each row is repacked
 * from cairo's 32-bit words into three bytes per pixel, and the alpha byte is dropped. The
 * returned text is empty on success and otherwise says what failed.
 */
#include "tools/imagegen/JpegFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace imagegen {

std::string writeJpeg(cairo_surface_t* surface, int quality, const std::filesystem::path& file) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Null data, as a surface that is not an image surface gives, or an empty size yields a
    // message, and no file is opened.
    if (!data || width < 1 || height < 1)
        return file.string() + ": no picture to write";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return file.string() + ": " + std::strerror(errno);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One RGB row buffer of width times 3 bytes is reused for every scanline.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        // Rows are found by stride, which can be more than width times four, so the row start is
        // not computed from the width.
        const unsigned char* pixels = data + static_cast<std::size_t>(info.next_scanline) * stride;
        for (int x = 0; x < width; ++x) {
            // Cairo keeps a pixel as one native-endian 32-bit word: 0xAARRGGBB.
            std::uint32_t pixel;
            std::memcpy(&pixel, pixels + x * 4, sizeof pixel);
            // Example: the word 0xFF3366CC gives the bytes 0x33, 0x66 and 0xCC. For ARGB32 these
            // are the stored, alpha-premultiplied values.
            row[x * 3] = static_cast<unsigned char>(pixel >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(pixel);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Success depends only on fclose, which also reports a buffered write that could not be
    // completed.
    const bool closed = std::fclose(out) == 0;
    return closed ? std::string() : file.string() + ": could not be written";
}

} // namespace imagegen
