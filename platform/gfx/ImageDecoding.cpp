/*
 * Sniffs and decodes picture bytes. Bytes that JpegDecoder::looksLikeJpeg accepts go to
 * JpegDecoder, which decodes them whole, reduced right away, or only when drawn. Any other bytes
 * are treated as PNG: the size in the header is checked against maxPixelsPerSide before
 * Image::fromPNGData decodes them. declaredPixelSize tries the JPEG header first, then the PNG
 * one.
 */
#include "platform/gfx/ImageDecoding.h"

#include "platform/gfx/JpegDecoder.h"

namespace gfx {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kHeaderChunk = "IHDR";
// Signature, chunk length, chunk type, then the width and the height, four bytes each.
constexpr std::size_t kHeaderTypeAt = 12;
// The height follows the width at 20 and ends at 24, so bytes shorter than that cannot hold both.
constexpr std::size_t kWidthAt = 16;
constexpr std::size_t kSizeEnd = 24;

// Reads four bytes starting at `at` as one big-endian number, e.g. 00 00 01 2C gives 300; the
// caller must first check that at + 4 fits.
std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

std::optional<PixelSize> pngPixelSize(std::string_view bytes) {
    if (bytes.size() < kSizeEnd || !bytes.starts_with(kSignature) ||
        bytes.substr(kHeaderTypeAt, kHeaderChunk.size()) != kHeaderChunk)
        return std::nullopt;
    return PixelSize{bigEndian32(bytes, kWidthAt), bigEndian32(bytes, kWidthAt + 4)};
}

std::optional<PixelSize> declaredPixelSize(std::string_view bytes) {
    if (const auto jpeg = JpegDecoder::pixelSize(bytes))
        return PixelSize{jpeg->first, jpeg->second};
    return pngPixelSize(bytes);
}

ImagePtr decodeImage(std::string_view bytes, std::uint32_t maxPixelsPerSide) {
    if (JpegDecoder::looksLikeJpeg(bytes))
        return JpegDecoder::decode(bytes, maxPixelsPerSide);
    const auto size = pngPixelSize(bytes);
    // A zero or oversized declared side refuses the PNG before any of its pixels are decoded.
    if (!size || size->width == 0 || size->height == 0 || size->width > maxPixelsPerSide ||
        size->height > maxPixelsPerSide)
        return nullptr;
    return Image::fromPNGData(bytes);
}

ImagePtr decodeImageReduced(std::shared_ptr<const std::string> bytes, std::uint32_t maxPixelsPerSide,
                            int reduction) {
    if (!bytes)
        return nullptr;
    // At reduction 1, or for a PNG, the bytes decode whole, right away.
    if (reduction > 1 && JpegDecoder::looksLikeJpeg(*bytes))
        return JpegDecoder::decodeReduced(std::move(bytes), maxPixelsPerSide, reduction);
    return decodeImage(*bytes, maxPixelsPerSide);
}

// A PNG here is still decoded at once; only JPEG bytes are moved into a shared string kept for
// later decodes.
ImagePtr decodeImageWhenDrawn(std::string bytes, std::uint32_t maxPixelsPerSide) {
    if (JpegDecoder::looksLikeJpeg(bytes))
        return JpegDecoder::decodeWhenDrawn(std::make_shared<const std::string>(std::move(bytes)),
                                            maxPixelsPerSide);
    return decodeImage(bytes, maxPixelsPerSide);
}

} // namespace gfx
