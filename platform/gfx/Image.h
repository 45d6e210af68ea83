#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// A picture's size in its pixels.
struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A part of a picture, in its pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// An immutable picture: premultiplied ARGB pixels in a cairo image surface, and a scale (pixels per
// point), so that its size in points is its pixel size divided by the scale.
//
// A picture may stand for pixels not decoded yet (fromSource: a JPEG the picker read): they are
// decoded when first read, and a drawing that shows the picture smaller takes it decoded at a half,
// a quarter or an eighth of its size (setAsSource), so that a photo of a camera's size shown as
// a thumbnail or scaled to an upload's size never exists at full size. A crop shares its picture's
// pixels, or its undecoded source, instead of copying them.
//
// Any thread. Cairo keeps state in a surface it draws from (its pixman image, snapshots, mime
// data), so a surface read as a source on two threads at once is a race even though nobody writes
// its pixels: a picture's own surface is read by the main thread alone, which draws the frames,
// and any other thread reads the pixels through a surface of its own (setAsSource) or as rows
// (pixelRows, sourceRows).
class Image {
public:
    // Where a picture's undecoded pixels come from.
    class PixelSource {
    public:
        virtual ~PixelSource() = default;
        // The part (in the picture's own pixels) decoded `reduction` (1, 2, 4 or 8) times smaller
        // into a new ARGB32 surface: the reduced pixels from x / reduction rounded down to
        // (x + width) / reduction rounded up, and the same down the picture (transparent where
        // decoding failed).
        virtual cairo_surface_t* decode(const PixelRect& part, int reduction) const = 0;
    };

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
    // A picture of the size whose pixels the source decodes when they are first wanted.
    static ImagePtr fromSource(std::shared_ptr<const PixelSource> source, int width, int height,
                               double scale = 1.0);
    // The same, with the whole picture already decoded `reduction` times smaller (the surface, taken
    // over, as the source's decode would give it).
    static ImagePtr fromSource(std::shared_ptr<const PixelSource> source, int width, int height, double scale,
                               cairo_surface_t* decoded, int reduction);
    // The picture for one drawing that is kept as a copy (an upload scaled from a photo): a picture
    // none of whose pixels are decoded yet gets a twin sharing its source, and what the drawing
    // decodes goes with the twin rather than staying with the picture; any other picture is itself,
    // drawn from the pixels it already holds.
    static ImagePtr forOneDrawing(const ImagePtr& image);
    // The part of the picture within the rectangle (clamped to it), at the scale, sharing the
    // picture's pixels (or its source); none when the rectangle leaves nothing of the picture.
    static ImagePtr cropped(const ImagePtr& image, const PixelRect& rect, double scale);

    // Size in points.
    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    PixelSize pixelSize() const;
    // The resource name the image was loaded by; empty for decoded or drawn images.
    const std::string& name() const { return name_; }

    // The picture as PNG bytes (8 bits per channel, with alpha), written quickly (see PngEncoder).
    std::string pngData() const;
    // One pixel, premultiplied 0xAARRGGBB; 0 outside the picture.
    std::uint32_t pixelARGB(int x, int y) const;
    // One pixel as a colour (not premultiplied).
    Color pixelColor(int x, int y) const;

    // The pixels at full size (decoded now if they were not yet), on the main thread.
    cairo_surface_t* surface() const;
    // The same pixels as rows of premultiplied 0xAARRGGBB, `stride` bytes apart, for reading them on
    // any thread; they last as long as the picture.
    struct Rows {
        const unsigned char* data;
        int stride;
    };
    Rows pixelRows() const;
    // Makes the picture cairo's source for a user space in the picture's pixels: off the main
    // thread, a surface of this drawing's own over the picture's pixels (no copy), which keeps them
    // while cairo holds it. Where one of its pixels covers at most half a device pixel and it is not
    // decoded at full size yet, the source is the picture decoded a half, a quarter or an eighth as
    // large, mapped onto the same place.
    void setAsSource(cairo_t* cr) const;
    // The pixels setAsSource makes the source where one of the picture's pixels covers `coverage`
    // device pixels, as rows for any thread, held while `held` is: the picture's own, or decoded
    // `reduction` times smaller, where the picture's pixel p lies at (p + offset) / reduction.
    struct SourceRows {
        Rows rows;
        int width;
        int height;
        int reduction;
        int offsetX;
        int offsetY;
        std::shared_ptr<const void> held;
    };
    SourceRows sourceRows(double coverage) const;
    // The reduction (1, 2, 4 or 8) setAsSource decodes at where one of the picture's pixels covers
    // `coverage` device pixels: the most reduced decode whose pixels each cover at most one.
    static int reductionFor(double coverage);

private:
    struct Pixels;
    struct Deferred;

    Image(std::shared_ptr<const Pixels> pixels, double scale, std::string name);
    Image(std::shared_ptr<Deferred> deferred, double scale);
    // The pixels at full size (decoded now if they were not yet).
    std::shared_ptr<const Pixels> fullPixels() const;
    // Of a deferred picture, the decode a drawing at that coverage reads, and its reduction.
    std::pair<std::shared_ptr<const Pixels>, int> decodedFor(double coverage) const;

    std::shared_ptr<const Pixels> pixels_; // none while deferred
    std::shared_ptr<Deferred> deferred_;
    int width_;
    int height_;
    double scale_;
    std::string name_;
};

} // namespace gfx
