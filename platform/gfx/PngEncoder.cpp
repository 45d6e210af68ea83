#include "platform/gfx/PngEncoder.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace gfx {

namespace {

constexpr int kCompressionLevel = 1;
constexpr unsigned char kSubFilter = 1;

void appendBigEndian(std::string& out, std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                          static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, sizeof bytes);
}

void appendChunk(std::string& out, const char (&type)[5], const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

// One row as the file keeps it: the filter byte, then each pixel's RGBA, not premultiplied, each
// byte less the byte of the pixel before it.
void filterRow(const unsigned char* argb, int width, std::vector<unsigned char>& row) {
    row[0] = kSubFilter;
    unsigned char previous[4] = {0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, argb + 4 * x, sizeof pixel);
        const unsigned alpha = pixel >> 24;
        unsigned char rgba[4] = {0, 0, 0, static_cast<unsigned char>(alpha)};
        if (alpha == 255) {
            rgba[0] = static_cast<unsigned char>(pixel >> 16);
            rgba[1] = static_cast<unsigned char>(pixel >> 8);
            rgba[2] = static_cast<unsigned char>(pixel);
        } else if (alpha != 0) {
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned value = (pixel >> (16 - 8 * channel)) & 0xff;
                rgba[channel] = static_cast<unsigned char>((value * 255 + alpha / 2) / alpha);
            }
        }
        unsigned char* out = row.data() + 1 + 4 * x;
        for (int channel = 0; channel < 4; ++channel) {
            out[channel] = static_cast<unsigned char>(rgba[channel] - previous[channel]);
            previous[channel] = rgba[channel];
        }
    }
}

bool deflateInto(z_stream& stream, std::string& out, int flush) {
    unsigned char buffer[1 << 16];
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int status = deflate(&stream, flush);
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
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) {
        return {};
    }

    z_stream stream{};
    if (deflateInit(&stream, kCompressionLevel) != Z_OK) {
        return {};
    }
    std::string compressed;
    std::vector<unsigned char> row(1 + 4 * static_cast<std::size_t>(width));
    bool good = true;
    for (int y = 0; y < height && good; ++y) {
        filterRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, row);
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        good = deflateInto(stream, compressed, Z_NO_FLUSH);
    }
    good = good && deflateInto(stream, compressed, Z_FINISH);
    deflateEnd(&stream);
    if (!good) {
        return {};
    }

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string{8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace gfx
