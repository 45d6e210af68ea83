/*
 * Converts a clipped picture region to greyscale bytes and scans them with zbar for QR codes. The
 * zbar scanner lives in a private struct made with each decoder and narrowed to QR by the
 * constructor; every path without zbar gives an empty result.
 */
#include "platform/media/QRCodeDecoder.h"

#include "platform/media/ZbarLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace media {

// Without zbar there is no scanner, and no picture holds a code.
struct QRCodeDecoder::Scanner {
    // load gives null when zbar is absent; the scanner then stays null, which the constructor and
    // decode both test before any zbar call.
    const ZbarLibrary* library = ZbarLibrary::load();
    zbar::zbar_image_scanner_t* scanner = library ? library->image_scanner_create() : nullptr;
    ~Scanner() {
        if (scanner != nullptr)
            library->image_scanner_destroy(scanner);
    }
};

QRCodeDecoder::QRCodeDecoder() : scanner_(new Scanner) {
    if (scanner_->scanner == nullptr)
        return;
    const ZbarLibrary& library = *scanner_->library;
    // Switching every symbology off first and then enabling QR alone makes the scanner report
    // nothing else; the ZBAR_NONE call must come first.
    library.image_scanner_set_config(scanner_->scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    library.image_scanner_set_config(scanner_->scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
}

QRCodeDecoder::~QRCodeDecoder() { delete scanner_; }

std::vector<std::string> QRCodeDecoder::decode(const gfx::Image& image) {
    return decode(image, gfx::Rect(0, 0, image.pixelWidth(), image.pixelHeight()));
}

std::vector<std::string> QRCodeDecoder::decode(const gfx::Image& image, const gfx::Rect& regionPixels) {
    // Edges round outward and clamp to the picture, so a region from 10.4 to 20.6 in x gives
    // columns 10 to 20, width 11; a region wholly outside gives zero width and no scan.
    const int left = std::clamp(static_cast<int>(std::floor(regionPixels.minX())), 0, image.pixelWidth());
    const int top = std::clamp(static_cast<int>(std::floor(regionPixels.minY())), 0, image.pixelHeight());
    const int right = std::clamp(static_cast<int>(std::ceil(regionPixels.maxX())), 0, image.pixelWidth());
    const int bottom = std::clamp(static_cast<int>(std::ceil(regionPixels.maxY())), 0, image.pixelHeight());
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0 || scanner_->scanner == nullptr) {
        return {};
    }
    // The capture thread reads a frame the main thread may be drawing as the preview: as rows, never
    // through its surface.
    const gfx::Image::Rows rows = image.pixelRows();
    const unsigned char* pixels = rows.data;
    const int stride = rows.stride;

    // zbar reads 8-bit luminance ("Y800"); the copy belongs to zbar's image until it is destroyed.
    auto* grey = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height));
    if (grey == nullptr) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(top + y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[left + x];
            const unsigned alpha = argb >> 24;
            // Transparent pixels read as white paper; premultiplied colour over white otherwise.
            const unsigned red = ((argb >> 16) & 0xff) + (255 - alpha);
            const unsigned green = ((argb >> 8) & 0xff) + (255 - alpha);
            const unsigned blue = (argb & 0xff) + (255 - alpha);
            // The weights 77, 150 and 29 sum to 256, so the shift scales back to 0..255: opaque
            // white gives 255 per channel and (255 × 256) >> 8 = 255, as does fully transparent
            // black.
            grey[static_cast<std::size_t>(y) * width + x] =
                static_cast<unsigned char>(std::min(255u, (red * 77 + green * 150 + blue * 29) >> 8));
        }
    }
    const ZbarLibrary& library = *scanner_->library;
    zbar::zbar_image_t* frame = library.image_create();
    library.image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    library.image_set_size(frame, static_cast<unsigned>(width), static_cast<unsigned>(height));
    library.image_set_data(frame, grey, static_cast<unsigned long>(width) * height, library.image_free_data);

    std::vector<std::string> texts;
    // scan_image answers the number of symbols found, so zero or a failure skips straight to
    // destroying the image.
    if (library.scan_image(scanner_->scanner, frame) > 0) {
        for (const zbar::zbar_symbol_t* symbol = library.image_first_symbol(frame); symbol != nullptr;
             symbol = library.symbol_next(symbol)) {
            if (library.symbol_get_type(symbol) == zbar::ZBAR_QRCODE) {
                // Taking the length from zbar keeps any zero bytes inside the text.
                texts.emplace_back(library.symbol_get_data(symbol), library.symbol_get_data_length(symbol));
            }
        }
    }
    library.image_destroy(frame);
    return texts;
}

} // namespace media
