/*
 * Writes a cairo ARGB32 surface as a PNG file in one pass. Each row is turned from premultiplied
 * ARGB into straight RGBA behind a filter byte of 0, and fed to a single deflate stream whose
 * output grows one string. The stream is finished and ended before the result is checked, so
 * zlib's state is freed on every path. The compressed rows are then wrapped in header, data and
 * end chunks, each framed by its length and a CRC.
 */
#include "platform/gfx/PngEncoder.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace gfx {

namespace {

// zlib's fastest level.
constexpr int kCompressionLevel = 1;
// PNG filter type 0: the row's bytes are stored as they are.
constexpr unsigned char kNoFilter = 0;

// PNG keeps every integer most significant byte first, so 300 is appended as 00 00 01 2C.
void appendBigEndian(std::string& out, std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                          static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, sizeof bytes);
}

// The length counts the data alone, while the CRC covers the type and the data but not the length,
// so `start` is taken after the length is written.
void appendChunk(std::string& out, const char (&type)[5], const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    // The pointer is taken only after both appends, since either may move the string's buffer.
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

// One row of premultiplied ARGB as RGBA, not premultiplied. Most pixels of a screen are opaque and
// are only reordered.
void unpremultiplyRow(const unsigned char* argb, int width, unsigned char* rgba) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        std::uint32_t pixel;
        // Cairo's ARGB32 pixel is a native 32-bit word, so alpha sits in the top byte on either
        // byte order.
        std::memcpy(&pixel, argb + 4 * x, sizeof pixel);
        const unsigned alpha = pixel >> 24;
        unsigned red = (pixel >> 16) & 0xff;
        unsigned green = (pixel >> 8) & 0xff;
        unsigned blue = pixel & 0xff;
        // Opaque pixels need no division; alpha 0 would divide by zero, so its channels are kept
        // as stored.
        if (alpha != 255 && alpha != 0) {
            // Rounded division: red 64 at alpha 128 gives (64·255+64)/128 = 128.
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        }
        rgba[0] = static_cast<unsigned char>(red);
        rgba[1] = static_cast<unsigned char>(green);
        rgba[2] = static_cast<unsigned char>(blue);
        rgba[3] = static_cast<unsigned char>(alpha);
    }
}

bool deflateInto(z_stream& stream, std::string& out, int flush) {
    unsigned char buffer[1 << 16];
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int status = deflate(&stream, flush);
        // Only a stream error fails. Z_BUF_ERROR, which deflate returns when it has nothing to do,
        // is not fatal.
        if (status == Z_STREAM_ERROR) {
            return false;
        }
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    return true;
}

} // namespace

std::string encodePNG(cairo_surface_t* surface) {
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return {};
    }
    // Pending drawing must reach memory before the pixels are read.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) {
        return {};
    }

    // Zeroed, so zalloc, zfree and opaque are null and zlib uses its default allocator.
    z_stream stream{};
    if (deflateInit(&stream, kCompressionLevel) != Z_OK) {
        return {};
    }
    std::string compressed;
    // Each row as the file keeps it: its filter byte, then its pixels.
    std::vector<unsigned char> row(1 + 4 * static_cast<std::size_t>(width));
    // Set once: the rows are written from row.data() + 1, so this byte is never overwritten.
    row[0] = kNoFilter;
    bool good = true;
    for (int y = 0; y < height && good; ++y) {
        // The stride may exceed 4·width. The product is widened so a large y·stride cannot
        // overflow int.
        unpremultiplyRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, row.data() + 1);
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        good = deflateInto(stream, compressed, Z_NO_FLUSH);
    }
    // Z_FINISH writes what deflate still holds and the stream's end.
    good = good && deflateInto(stream, compressed, Z_FINISH);
    deflateEnd(&stream);
    if (!good) {
        return {};
    }

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth, colour type (6 is RGBA), compression method, filter method, interlace.
    header += std::string{8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    // The fixed 8-byte PNG signature.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    // IEND carries no data but still gets its length and CRC.
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace gfx
