/*
 * Keeps pictures in one of two forms: decoded ARGB32 pixels (Pixels), or a part of a PixelSource
 * decoded on demand (Deferred). It also loads pictures from PNG bytes or the images folder, crops
 * them and reads single pixels. Pixels flushes its surface once and records its layout; off the
 * main thread the memory is read through a surface of the reader's own. A deferred picture is
 * decoded at a power-of-two reduction chosen from how large it is drawn, and its finest decode is
 * kept under its mutex. Named pictures are cached by path for the life of the process.
 */
#include "platform/gfx/Image.h"

#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/PngEncoder.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace gfx {

namespace {

// A read cursor over PNG bytes for cairo's stream reader.
struct PngReader {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // at only grows after this check, so it never passes the size and the subtraction cannot wrap.
    if (reader->bytes.size() - reader->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// PNGs without alpha decode as RGB24; the pixels are kept as ARGB32 so that readers need one layout.
// RGB24 is ARGB32 with an unused top byte: its rows are copied with that byte opaque, rather than
// painted, since the picture loader's thread decodes pictures and cairo's drawings on two threads
// hand each other its pooled objects.
cairo_surface_t* asARGB32(cairo_surface_t* surface) {
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Already ARGB32: the same surface is returned, with no copy.
    if (format == CAIRO_FORMAT_ARGB32) {
        return surface;
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    cairo_surface_t* converted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Other formats, or a converted surface that failed to be created, take the painting path
    // below.
    if (format == CAIRO_FORMAT_RGB24 && cairo_surface_status(converted) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        cairo_surface_flush(converted);
        const unsigned char* from = cairo_image_surface_get_data(surface);
        unsigned char* to = cairo_image_surface_get_data(converted);
        const int fromStride = cairo_image_surface_get_stride(surface);
        const int toStride = cairo_image_surface_get_stride(converted);
        for (int y = 0; y < height; ++y) {
            const unsigned char* source = from + static_cast<std::ptrdiff_t>(y) * fromStride;
            unsigned char* target = to + static_cast<std::ptrdiff_t>(y) * toStride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, source + 4 * x, sizeof pixel);
                // Sets the top (alpha) byte of the native 32-bit word, which is where ARGB32 keeps
                // alpha; memcpy avoids relying on alignment.
                pixel |= 0xFF000000u;
                std::memcpy(target + 4 * x, &pixel, sizeof pixel);
            }
        }
        cairo_surface_mark_dirty(converted);
    } else {
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // The input's reference is used up here; only the ARGB32 case passes it through to the caller.
    cairo_surface_destroy(surface);
    return converted;
}

// Guards the cache, and is held in named() across reading and decoding.
std::mutex cacheMutex;

// Entries are never removed.
std::map<std::string, ImagePtr>& cache() {
    static std::map<std::string, ImagePtr> images;
    return images;
}

} // namespace

// Pixels made (decoded or drawn) by one thread, whose layout that thread reads before they are
// shared, so that other threads can read them without touching their surface.
struct Image::Pixels {
    // Takes over the surface.
    explicit Pixels(cairo_surface_t* made)
        : surface(flushed(made)), data(cairo_image_surface_get_data(surface)),
          width(cairo_image_surface_get_width(surface)), height(cairo_image_surface_get_height(surface)),
          stride(cairo_image_surface_get_stride(surface)) {}
    // Releases the surface the constructor took over.
    ~Pixels() { cairo_surface_destroy(surface); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // Runs in the initialiser of surface, which is declared before the other fields, so pending
    // work lands before the data pointer and layout are read.
    static cairo_surface_t* flushed(cairo_surface_t* made) {
        cairo_surface_flush(made);
        return made;
    }

    // A surface over these pixels (or a part of them, from `first`), which holds them for as long
    // as cairo holds it.
    static cairo_surface_t* surfaceOver(std::shared_ptr<const Pixels> pixels, unsigned char* first, int width,
                                        int height) {
        // Only the key's address matters; it names the slot that holds the pixels.
        static const cairo_user_data_key_t kHeldPixels{};
        // Uses the full picture's stride, so a view that starts inside the rows still steps from
        // row to row correctly.
        cairo_surface_t* over =
            cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, width, height, pixels->stride);
        auto* held = new std::shared_ptr<const Pixels>(std::move(pixels));
        // cairo calls the deleter when the surface goes, which releases the hold on the pixels.
        if (cairo_surface_set_user_data(over, &kHeldPixels, held, [](void* holder) {
                delete static_cast<std::shared_ptr<const Pixels>*>(holder);
            }) != CAIRO_STATUS_SUCCESS) {
            // If the data cannot be attached, cairo will never call the deleter, so the holder is
            // freed here.
            delete held;
        }
        return over;
    }

    // Makes the pixels cairo's source. The main thread, which draws the frames, reads their own
    // surface; any other thread (the picture loader making a copy) reads them through a surface of
    // its own, so that no surface is ever drawn from on two threads.
    static void setAsSource(cairo_t* cr, std::shared_ptr<const Pixels> pixels) {
        if (core::RunLoop::isMainThread()) {
            cairo_set_source_surface(cr, pixels->surface, 0, 0);
            return;
        }
        // The fields are read before pixels is moved away, since after the move it is empty.
        unsigned char* const first = pixels->data;
        const int width = pixels->width;
        const int height = pixels->height;
        cairo_surface_t* own = surfaceOver(std::move(pixels), first, width, height);
        cairo_set_source_surface(cr, own, 0, 0);
        // The pattern keeps its own reference to the surface, so this one can go; the pixels are
        // freed only once the pattern lets go.
        cairo_surface_destroy(own);
    }

    cairo_surface_t* const surface;
    unsigned char* const data;
    const int width;
    const int height;
    const int stride;
};

// The undecoded part of a source, and the most detailed decode of it made so far (a coarser one is
// replaced when a finer one is wanted, and lives on while a drawing still holds it; the full-size
// one, once made, stays).
struct Image::Deferred {
    std::shared_ptr<const PixelSource> source;
    PixelRect part;
    std::mutex mutex;
    std::shared_ptr<const Pixels> finest;
    // 0 together with a null finest means nothing has been decoded yet; a smaller value means a
    // finer decode.
    int finestReduction = 0;

    Deferred(std::shared_ptr<const PixelSource> from, const PixelRect& within)
        : source(std::move(from)), part(within) {}

    // A decode at this reduction or a finer one. Under the mutex.
    const std::shared_ptr<const Pixels>& decodedAt(int reduction) {
        // A decode happens when there is none, or when the one held is coarser than asked. Holding
        // reduction 4 and asking for 2 decodes again; holding 2 and asking for 4 keeps 2.
        if (!finest || finestReduction > reduction) {
            // Replacing finest only drops this holder's hold; a drawing that still holds the
            // coarser decode keeps it alive.
            finest = std::make_shared<const Pixels>(source->decode(part, reduction));
            finestReduction = reduction;
        }
        // The reference is to a member, valid only while the mutex is held; callers copy it before
        // unlocking.
        return finest;
    }
};

// A non-positive scale counts as 1.
Image::Image(std::shared_ptr<const Pixels> pixels, double scale, std::string name)
    : pixels_(std::move(pixels)), width_(pixels_->width), height_(pixels_->height),
      scale_(scale > 0 ? scale : 1.0), name_(std::move(name)) {}

// The size is the part's full-resolution size, whatever reduction is decoded later.
Image::Image(std::shared_ptr<Deferred> deferred, double scale)
    : deferred_(std::move(deferred)), width_(deferred_->part.width), height_(deferred_->part.height),
      scale_(scale > 0 ? scale : 1.0) {}

Image::~Image() = default;

std::shared_ptr<const Image::Pixels> Image::fullPixels() const {
    if (!deferred_) {
        return pixels_;
    }
    std::lock_guard lock(deferred_->mutex);
    // Reduction 1 is never replaced by a finer decode, so once made it stays.
    return deferred_->decodedAt(1);
}

// The raw pointer stays valid after the temporary goes because the picture still holds these
// pixels, either pixels_ or the full-size decode.
cairo_surface_t* Image::surface() const {
    return fullPixels()->surface;
}

Image::Rows Image::pixelRows() const {
    const std::shared_ptr<const Pixels> pixels = fullPixels();
    return {pixels->data, pixels->stride};
}

std::pair<std::shared_ptr<const Image::Pixels>, int> Image::decodedFor(double coverage) const {
    const int reduction = reductionFor(coverage);
    std::lock_guard lock(deferred_->mutex);
    // Also returns the reduction actually held, which may be finer than the one asked for.
    return {deferred_->decodedAt(reduction), deferred_->finestReduction};
}

void Image::setAsSource(cairo_t* cr) const {
    if (!deferred_) {
        Pixels::setAsSource(cr, pixels_);
        return;
    }
    double xx = 1, xy = 0, yx = 0, yy = 1;
    cairo_user_to_device_distance(cr, &xx, &xy);
    cairo_user_to_device_distance(cr, &yx, &yy);
    // User space is one picture pixel per unit here, so transforming the two unit vectors gives
    // device pixels per picture pixel along each axis; the larger one chooses the reduction.
    auto [decoded, made] = decodedFor(std::max(std::hypot(xx, xy), std::hypot(yx, yy)));
    Pixels::setAsSource(cr, std::move(decoded));
    // Reduced pixel (i, j) covers the picture's pixels from (i, j) times the reduction, counted from
    // the whole reduced pixel where the part begins.
    const PixelRect& part = deferred_->part;
    cairo_matrix_t toPixels;
    // Maps user u to (u + part.x % made) / made. For a part starting at x 5 with reduction 4, the
    // decode starts at the reduced pixel covering 4 to 7, so the part's first pixel is 1/4 of the
    // way into it.
    cairo_matrix_init_scale(&toPixels, 1.0 / made, 1.0 / made);
    cairo_matrix_translate(&toPixels, part.x % made, part.y % made);
    cairo_pattern_set_matrix(cairo_get_source(cr), &toPixels);
}

// The same pixels for readers that copy them; the last member keeps the decode alive while the
// rows are read. Plain pixels come back at reduction 1 with no offset.
Image::SourceRows Image::sourceRows(double coverage) const {
    if (!deferred_) {
        return {{pixels_->data, pixels_->stride}, pixels_->width, pixels_->height, 1, 0, 0, pixels_};
    }
    auto [decoded, made] = decodedFor(coverage);
    const PixelRect& part = deferred_->part;
    const Rows rows{decoded->data, decoded->stride};
    const int width = decoded->width;
    const int height = decoded->height;
    return {rows, width, height, made, part.x % made, part.y % made, std::move(decoded)};
}

// Doubles the reduction while a reduced pixel would still cover at most one device pixel, up to 8.
// Coverage 0.3 gives 2, coverage 0.25 gives 4, and coverage 0.5 or more stays 1.
int Image::reductionFor(double coverage) {
    int reduction = 1;
    while (reduction < 8 && coverage * reduction * 2 <= 1) {
        reduction *= 2;
    }
    return reduction;
}

// Nothing is decoded here; the first drawing or pixel read decodes.
ImagePtr Image::fromSource(std::shared_ptr<const PixelSource> source, int width, int height, double scale) {
    if (!source || width <= 0 || height <= 0) {
        return nullptr;
    }
    return ImagePtr(
        new Image(std::make_shared<Deferred>(std::move(source), PixelRect{0, 0, width, height}), scale));
}

// Takes over the decoded surface: it is destroyed on failure, and otherwise becomes the finest
// decode, so a drawing at that reduction or coarser needs no new decode.
ImagePtr Image::fromSource(std::shared_ptr<const PixelSource> source, int width, int height, double scale,
                           cairo_surface_t* decoded, int reduction) {
    ImagePtr image = fromSource(std::move(source), width, height, scale);
    if (!image) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    image->deferred_->finest = std::make_shared<const Pixels>(decoded);
    image->deferred_->finestReduction = reduction;
    return image;
}

// A picture with nothing decoded yet gets a fresh holder over the same source, so decodes made for
// this drawing go away with it. Plain or already decoded pictures come back as they are.
ImagePtr Image::forOneDrawing(const ImagePtr& image) {
    if (!image || !image->deferred_) {
        return image;
    }
    std::lock_guard lock(image->deferred_->mutex);
    if (image->deferred_->finest) {
        return image;
    }
    return ImagePtr(new Image(std::make_shared<Deferred>(image->deferred_->source, image->deferred_->part),
                              image->scale_));
}

ImagePtr Image::cropped(const ImagePtr& image, const PixelRect& rect, double scale) {
    if (!image) {
        return nullptr;
    }
    // Clamped to the picture: on a 100×100 picture, {-10, 20, 50, 500} becomes 0 to 40 across and
    // 20 to 100 down. A negative width or height counts as 0, which leaves nothing and returns
    // null.
    const int left = std::clamp(rect.x, 0, image->width_);
    const int top = std::clamp(rect.y, 0, image->height_);
    const int right = std::clamp(rect.x + std::max(0, rect.width), 0, image->width_);
    const int bottom = std::clamp(rect.y + std::max(0, rect.height), 0, image->height_);
    if (right <= left || bottom <= top) {
        return nullptr;
    }
    if (left == 0 && top == 0 && right == image->width_ && bottom == image->height_ &&
        scale == image->scale_) {
        // The whole picture at the same scale is the same object.
        return image;
    }
    if (image->deferred_) {
        std::lock_guard lock(image->deferred_->mutex);
        // Without a full-size decode, the crop becomes another deferred part of the same source,
        // its origin offset by the current part's, so a crop of a crop adds up the offsets.
        if (image->deferred_->finestReduction != 1) {
            const PixelRect& part = image->deferred_->part;
            return ImagePtr(new Image(
                std::make_shared<Deferred>(image->deferred_->source, PixelRect{part.x + left, part.y + top,
                                                                               right - left, bottom - top}),
                scale));
        }
    }
    // The crop's rows are the picture's rows, read at an offset.
    std::shared_ptr<const Pixels> pixels = image->fullPixels();
    // The view starts top rows down and left pixels in, at 4 bytes per pixel, over the same
    // memory, and holds the pixels through the surface's user data. The name is not carried over.
    unsigned char* first = pixels->data + static_cast<std::ptrdiff_t>(top) * pixels->stride +
                           static_cast<std::ptrdiff_t>(left) * 4;
    cairo_surface_t* view = Pixels::surfaceOver(std::move(pixels), first, right - left, bottom - top);
    if (cairo_surface_status(view) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(view);
        return nullptr;
    }
    return ImagePtr(new Image(std::make_shared<const Pixels>(view), scale, {}));
}

ImagePtr Image::adoptSurface(cairo_surface_t* surface, double scale, std::string name) {
    // Takes over the surface in every case: a rejected one is destroyed. Only image surfaces are
    // accepted, because their memory is read directly.
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        if (surface) {
            cairo_surface_destroy(surface);
        }
        return nullptr;
    }
    return ImagePtr(new Image(std::make_shared<const Pixels>(asARGB32(surface)), scale, std::move(name)));
}

ImagePtr Image::fromPNGData(std::string_view bytes, double scale) {
    PngReader reader{bytes};
    // The bytes are read only during this call. cairo reports a short or broken stream as a
    // surface with an error status, which adoptSurface turns into null.
    return adoptSurface(cairo_image_surface_create_from_png_stream(readPng, &reader), scale);
}

ImagePtr Image::named(const std::string& requested) {
    // Some callers name the file ("arrow.png", "arrow@2x.png"): the resource is the same.
    std::string name = requested;
    for (const std::string_view suffix : {std::string_view(".png"), std::string_view("@2x")}) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
        }
    }
    // A name is a file name inside the images folder, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.front() == '.') {
        // Separators and a leading dot are refused, which excludes ".." and paths outside the
        // folder.
        return nullptr;
    }
    const std::filesystem::path folder = core::Paths::resources() / "images";
    const struct {
        std::string file;
        double scale;
    } candidates[] = {{name + "@2x.png", 2.0}, {name + ".png", 1.0}};
    // Held through reading and decoding, so two threads asking for one name do not decode it
    // twice.
    std::lock_guard lock(cacheMutex);
    for (const auto& candidate : candidates) {
        const std::string path = (folder / candidate.file).string();
        // Keyed by full path, so each resolution is cached on its own; a cached double-resolution
        // picture is returned without looking at the plain file.
        if (auto found = cache().find(path); found != cache().end()) {
            return found->second;
        }
        std::optional<std::string> bytes = core::readFile(path);
        if (!bytes) {
            // A missing file, like a failed decode, moves on to the next candidate.
            continue;
        }
        PngReader reader{*bytes};
        if (ImagePtr image = adoptSurface(cairo_image_surface_create_from_png_stream(readPng, &reader),
                                          candidate.scale, name)) {
            // Only successes are cached; a name that found nothing is looked up again on every
            // call.
            cache().emplace(path, image);
            return image;
        }
    }
    return nullptr;
}

ImagePtr Image::filled(Size points, double scale, Color color) {
    // Sized as BitmapContext sizes its bitmaps: truncated, with at least 1 pixel on each side.
    const int width = std::max(1, static_cast<int>(points.width * scale));
    const int height = std::max(1, static_cast<int>(points.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // SOURCE writes the colour as it is, alpha included, instead of blending it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return adoptSurface(surface, scale);
}

// Reads 3 bytes per pixel (red, green, blue), with rows bytesPerRow apart so padded rows work.
// Every pixel is opaque, so premultiplying changes nothing.
ImagePtr Image::fromRGBRows(const unsigned char* rgb, int width, int height, std::size_t bytesPerRow,
                            double scale) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Sizes cairo cannot make give an error surface, which is freed before returning null.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* target = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        const unsigned char* source = rgb + static_cast<std::size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x, source += 3) {
            target[x] =
                0xFF000000u | (std::uint32_t{source[0]} << 16) | (std::uint32_t{source[1]} << 8) | source[2];
        }
    }
    // Tells cairo the memory was written directly before the surface is handed over.
    cairo_surface_mark_dirty(surface);
    return adoptSurface(surface, scale);
}

Size Image::size() const {
    // Pixels over scale: 200×100 pixels at scale 2 is 100×50 points.
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const {
    return width_;
}

int Image::pixelHeight() const {
    return height_;
}

PixelSize Image::pixelSize() const {
    return {static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_)};
}

std::string Image::pngData() const {
    // surface() forces a full-size decode of a deferred picture.
    return encodePNG(surface());
}

std::uint32_t Image::pixelARGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        // Outside the picture this answers transparent black.
        return 0;
    }
    // Reads the full-size pixels, decoding a deferred picture first; the value is premultiplied.
    const Rows pixels = pixelRows();
    const unsigned char* row = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride;
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel;
}

Color Image::pixelColor(int x, int y) const {
    const std::uint32_t pixel = pixelARGB(x, y);
    const double alpha = (pixel >> 24) / 255.0;
    // With zero alpha the colour cannot be recovered, so this answers clear.
    if (alpha == 0) {
        return Color::clear();
    }
    // Undoes premultiplication: 0x80400000 gives alpha about 0.502 and red 0x40/0x80 = 0.5.
    auto channel = [&](int shift) { return ((pixel >> shift) & 0xff) / 255.0 / alpha; };
    return {channel(16), channel(8), channel(0), alpha};
}

} // namespace gfx
