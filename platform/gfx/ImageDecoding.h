#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size a PNG declares in its header, read without decoding; nothing when the bytes do not start
// like a PNG.
std::optional<PixelSize> pngPixelSize(std::string_view bytes);

// Decodes a picture, PNG or JPEG; anything else, and a picture wider or higher than
// maxPixelsPerSide (a small body can declare a picture that would take gigabytes to hold), is no
// picture.
ImagePtr decodeImage(std::string_view bytes, std::uint32_t maxPixelsPerSide);
// The same, except that a JPEG keeps its bytes and decodes its pixels only when they are drawn or
// read, and only as many as are drawn (JpegDecoder::decodeWhenDrawn): for a photo that will be
// shown small or cut.
ImagePtr decodeImageWhenDrawn(std::string bytes, std::uint32_t maxPixelsPerSide);

} // namespace gfx
