#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

#include <string>
#include <vector>

namespace media {

// Reads QR codes (no other symbology) out of a picture with zbar, which the first decoder opens
// (without it no picture holds a code). Stateless; any thread, one call at a time per decoder (zbar's
// scanner keeps per-call state).
class QRCodeDecoder {
public:
    QRCodeDecoder();
    ~QRCodeDecoder();
    QRCodeDecoder(const QRCodeDecoder&) = delete;
    QRCodeDecoder& operator=(const QRCodeDecoder&) = delete;

    // The texts of the codes found inside the region (in pixels, clipped to the picture), as the
    // codes carry them (bytes, not checked as text). Empty when the region holds none.
    std::vector<std::string> decode(const gfx::Image& image, const gfx::Rect& regionPixels);
    std::vector<std::string> decode(const gfx::Image& image);

private:
    struct Scanner;
    Scanner* scanner_;
};

} // namespace media
