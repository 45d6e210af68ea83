#pragma once

#include "platform/gfx/Image.h"

#include <string_view>

namespace media {

// QR code pictures over libqrencode (opened with the first picture): 8-bit mode, error-correction
// level L, the smallest version that holds the text. Black modules on white with a quiet zone of four
// modules, drawn with whole pixels per module and centred in a square of the asked width. Any thread.
class QRCodeImage {
public:
    static constexpr int kQuietZoneModules = 4;

    // A square picture widthPoints wide at the given scale; no image when the text is empty, too long
    // for any version, or the width cannot give every module a pixel, or libqrencode is missing.
    static gfx::ImagePtr imageForText(std::string_view text, double widthPoints, double scale = 1.0);

    // A picture of sizePoints whose scan window (a square of windowSide points at windowOrigin) holds
    // the text's code on white; the rest is a dim grey, as a camera sees a desk. For injected and
    // demo camera frames.
    static gfx::ImagePtr frameWithCode(std::string_view text, gfx::Size sizePoints, gfx::Point windowOrigin,
                                       double windowSide, double scale = 1.0);
};

} // namespace media
