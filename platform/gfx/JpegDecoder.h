#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace gfx {

// JPEG pictures through libjpeg-turbo. The size is read from the header first, and a picture wider
// or higher than the cap is no picture, so a small body cannot make us hold gigabytes. Any error of
// the library (a corrupt or cut stream) is no picture too: its default handler would end the process.
// Any thread; each call is independent.
class JpegDecoder {
public:
    // True when the bytes start like a JPEG (the start-of-image marker).
    static bool looksLikeJpeg(std::string_view bytes);
    // The width and height the header declares; nothing when it cannot be read.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> pixelSize(std::string_view bytes);
    static ImagePtr decode(std::string_view bytes, std::uint32_t maxPixelsPerSide, double scale = 1.0);
};

} // namespace gfx
