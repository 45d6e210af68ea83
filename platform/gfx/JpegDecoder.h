#pragma once

#include "platform/gfx/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace gfx {

// JPEG pictures through libjpeg-turbo, which writes its rows straight into the picture's surface in
// the layout the renderer draws. The size is read from the header first, and a picture wider or
// higher than the cap is no picture, so a small body cannot make us hold gigabytes. Any error of
// the library (a corrupt stream) is no picture too: its default handler would end the process. A
// body cut in its scan data yields its rows, grey past the cut, as libjpeg warns and goes on. CMYK
// pictures, which libjpeg cannot turn into RGB, are no picture. Any thread; each call is independent.
class JpegDecoder {
public:
    // True when the bytes start like a JPEG (the start-of-image marker).
    static bool looksLikeJpeg(std::string_view bytes);
    // The width and height the header declares; nothing when it cannot be read.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> pixelSize(std::string_view bytes);
    static ImagePtr decode(std::string_view bytes, std::uint32_t maxPixelsPerSide, double scale = 1.0);
    // The picture as its header declares it, its pixels decoded when first drawn or read (see
    // Image::fromSource): only the part a crop keeps, and at an eighth, a quarter or a half of its
    // size when drawn that small. A stream that fails past its header leaves the rows it could not
    // give transparent.
    static ImagePtr decodeWhenDrawn(std::shared_ptr<const std::string> bytes, std::uint32_t maxPixelsPerSide,
                                    double scale = 1.0);
    // The same picture with all of its pixels decoded now, `reduction` (1, 2, 4 or 8) times smaller,
    // for a picture about to be drawn that small; a stream that fails anywhere is no picture, as
    // with decode. Drawing it larger decodes the detail it lacks then.
    static ImagePtr decodeReduced(std::shared_ptr<const std::string> bytes, std::uint32_t maxPixelsPerSide,
                                  int reduction, double scale = 1.0);
};

} // namespace gfx
