#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// The size a PNG declares in its header, read without decoding; nothing when the bytes do not start
// like a PNG.
std::optional<PixelSize> pngPixelSize(std::string_view bytes);
// The size a PNG's or a JPEG's header declares; nothing for other bytes or a header that cannot be
// read.
std::optional<PixelSize> declaredPixelSize(std::string_view bytes);

// Decodes a picture, PNG or JPEG; anything else, and a picture wider or higher than
// maxPixelsPerSide (a small body can declare a picture that would take gigabytes to hold), is no
// picture.
ImagePtr decodeImage(std::string_view bytes, std::uint32_t maxPixelsPerSide);
// The same, except that a JPEG keeps its bytes and decodes its pixels only when they are drawn or
// read, and only as many as are drawn (JpegDecoder::decodeWhenDrawn): for a photo that will be
// shown small or cut.
ImagePtr decodeImageWhenDrawn(std::string bytes, std::uint32_t maxPixelsPerSide);
// Like decodeImage, for a picture about to be drawn `reduction` (1, 2, 4 or 8) times smaller than its size:
// a JPEG keeps its bytes and has its pixels decoded now at that reduction (JpegDecoder::decodeReduced),
// so that it never exists at full size unless it is drawn that large. Other pictures decode whole.
ImagePtr decodeImageReduced(std::shared_ptr<const std::string> bytes, std::uint32_t maxPixelsPerSide,
                            int reduction);

} // namespace gfx
