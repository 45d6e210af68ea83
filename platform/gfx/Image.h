#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// An immutable picture: premultiplied ARGB pixels in a cairo image surface, and a scale (pixels per
// point), so that its size in points is its pixel size divided by the scale.
class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The image resource of that name in resources/images: "<name>@2x.png" at scale 2, else
    // "<name>.png" at scale 1; a trailing ".png" or "@2x.png" in the name is dropped first (the
    // image's name() is without it). A missing or unreadable file is no image. Loaded images are cached.
    static ImagePtr named(const std::string& name);
    // Decodes PNG bytes; no image when they are not a readable PNG.
    static ImagePtr fromPNGData(std::string_view bytes, double scale = 1.0);
    // Takes over a cairo image surface in ARGB32 format.
    static ImagePtr adoptSurface(cairo_surface_t* surface, double scale, std::string name = {});
    // A picture of one colour, at least one pixel each way.
    static ImagePtr filled(Size points, double scale, Color color);
    // An opaque picture from rows of 24-bit RGB, each bytesPerRow after the one before, written
    // straight into the ARGB32 surface; none when the surface cannot be made.
    static ImagePtr fromRGBRows(const unsigned char* rgb, int width, int height, std::size_t bytesPerRow,
                                double scale = 1.0);

    // Size in points.
    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // The resource name the image was loaded by; empty for decoded or drawn images.
    const std::string& name() const { return name_; }

    // The picture as PNG bytes (8 bits per channel, with alpha), written quickly (see PngEncoder).
    std::string pngData() const;
    // One pixel, premultiplied 0xAARRGGBB; 0 outside the picture.
    std::uint32_t pixelARGB(int x, int y) const;
    // One pixel as a colour (not premultiplied).
    Color pixelColor(int x, int y) const;

    cairo_surface_t* surface() const { return surface_; }

private:
    Image(cairo_surface_t* surface, double scale, std::string name);

    cairo_surface_t* surface_;
    double scale_;
    std::string name_;
};

} // namespace gfx
