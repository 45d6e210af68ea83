/*
 * Encodes pictures as baseline JPEG in memory with libjpeg: jpegOf sets the image up, asks its
 * callback for each row from top to bottom and hands back the bytes, and jpegPicture supplies a
 * callback that paints a seeded gradient.
 */
#include "simulator/JpegPicture.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace simulator {

std::string jpegOf(std::uint32_t width, std::uint32_t height, JpegColours colours, int quality,
                   const std::function<void(std::uint32_t y, unsigned char* row)>& fillRow) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets size when compression finishes; the bytes are
    // copied into the string before the buffer is released with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(colours);
    info.in_color_space = colours == JpegColours::grey   ? JCS_GRAYSCALE
                          : colours == JpegColours::cmyk ? JCS_CMYK
                                                         : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row is reused for every scanline: width pixels times samples per pixel, so a 640-wide
    // RGB picture needs 1920 bytes.
    std::vector<unsigned char> row(std::size_t{width} * static_cast<std::size_t>(colours));
    while (info.next_scanline < height) {
        fillRow(info.next_scanline, row.data());
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string jpegPicture(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
    // Seed 1 gives hue 53: red starts at 53 and climbs by 200 across the width, and blue is (159 +
    // 90) % 256 = 249 throughout.
    const unsigned hue = seed * 53u;
    return jpegOf(width, height, JpegColours::rgb, 85, [&](std::uint32_t y, unsigned char* row) {
        // Eight horizontal bands; odd bands get green 200, the others a green rising from 120 down
        // the picture. The zero guards keep an empty dimension from dividing by zero.
        const bool band = (y * 8 / (height ? height : 1)) % 2 == 1;
        for (std::uint32_t x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>((hue + x * 200 / (width ? width : 1)) % 256);
            row[x * 3 + 1] = static_cast<unsigned char>(band ? 200 : 120 + (y * 100 / (height ? height : 1)));
            row[x * 3 + 2] = static_cast<unsigned char>((hue * 3 + 90) % 256);
        }
    });
}

} // namespace simulator
