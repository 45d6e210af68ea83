/*
 * Exercises the graphics layer through its public calls: transforms, named and PNG pictures, raw
 * RGB rows, crops that share their parent's pixels, and pictures decoded lazily from a
 * PixelSource. FlatSource and CountingSource are test PixelSources. One shows by colour which
 * reduction was decoded, and the other counts decodes made and still held, through a cairo
 * user-data destroy callback. Several tests read cairo surface data pointers directly, to show
 * that pixels are shared rather than copied.
 */
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/BitmapContext.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PngEncoder.h"

#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

namespace {

TEST(AffineTransform, ConcatenationAndInverse) {
    // (1,1) translated is (6,8), then scaled by 2 and 3 it is (12,24).
    const auto t = gfx::AffineTransform::scale(2, 3).translatedBy(5, 7);
    EXPECT_EQ(t.apply(gfx::Point{1, 1}), (gfx::Point{12, 24})) << "translated, then scaled";
    const auto inverse = t.inverted();
    ASSERT_TRUE(inverse);
    const gfx::Point back = inverse->apply(gfx::Point{12, 24});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    // A zero scale has no inverse, so inverted() gives nothing.
    EXPECT_FALSE(gfx::AffineTransform::scale(0, 0).inverted());
    // A quarter turn swaps the bounding box, from 10×20 to 20×10.
    const gfx::Rect turned =
        gfx::AffineTransform::rotation(std::numbers::pi / 2).apply(gfx::Rect{0, 0, 10, 20});
    EXPECT_NEAR(turned.width(), 20, 1e-9);
    EXPECT_NEAR(turned.height(), 10, 1e-9);
}

TEST(Image, NamedResourcesAndMissingOnes) {
    auto background = gfx::Image::named("hud_bg_image");
    ASSERT_TRUE(background);
    // The resource is at scale 2, so its size in points is half its pixels.
    EXPECT_DOUBLE_EQ(background->scale(), 2);
    EXPECT_EQ(background->size().width, background->pixelWidth() / 2.0);
    EXPECT_EQ(background->name(), "hud_bg_image");
    // A second lookup returns the same shared object.
    EXPECT_EQ(gfx::Image::named("hud_bg_image"), background) << "cached";
    EXPECT_EQ(gfx::Image::named("no_such_picture"), nullptr);
    EXPECT_EQ(gfx::Image::named("../images/hud_bg_image"), nullptr) << "a name, never a path";
    EXPECT_EQ(gfx::Image::fromPNGData("not a png"), nullptr);
}

TEST(Image, PngRoundTrip) {
    // 3×2 pixels at scale 1, red at half alpha; decoded at scale 2, it measures 1.5×1 points.
    auto red = gfx::Image::filled({3, 2}, 1, gfx::Color::fromRGB255(255, 0, 0, 0.5));
    auto decoded = gfx::Image::fromPNGData(red->pngData(), 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 3);
    EXPECT_EQ(decoded->size(), (gfx::Size{1.5, 1}));
    EXPECT_EQ(decoded->pixelARGB(1, 1), red->pixelARGB(1, 1));
    // Half alpha is stored in 8 bits, hence the tolerance.
    EXPECT_NEAR(decoded->pixelColor(0, 0).alpha, 0.5, 0.01);
}

// Every alpha and colour value, and noise enough that the compressed rows pass zlib's output buffer
// many times: the file decodes to the pixels cairo's own writer's file decodes to.
TEST(Image, PngDecodesAsCairosOwnFileDoes) {
    // Rows 0–255 give alpha = y, so every alpha value appears. Later rows take random alpha, and
    // the noise makes the output large.
    constexpr int kSide = 300;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // A linear congruential step, so the noise repeats run after run.
            noise = noise * 1664525u + 1013904223u;
            const std::uint32_t alpha = y < 256 ? static_cast<std::uint32_t>(y) : noise >> 24;
            // Channels are scaled by alpha, so none exceeds it, as premultiplied data requires.
            auto channel = [&](int shift) { return ((noise >> shift) & 0xff) * alpha / 255; };
            const std::uint32_t pixel = alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
        }
    }
    // The pixels were written behind cairo's back.
    cairo_surface_mark_dirty(surface);
    const auto picture = gfx::Image::adoptSurface(surface, 1);
    std::string cairos;
    // Cairo's own PNG writer, collected into a string through its write callback.
    cairo_surface_write_to_png_stream(
        picture->surface(),
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &cairos);

    const std::string ours = picture->pngData();
    // Over 64 KiB, so the encoder's output buffer fills and is drained more than once.
    EXPECT_GT(ours.size(), 1u << 16);
    const auto decoded = gfx::Image::fromPNGData(ours);
    const auto expected = gfx::Image::fromPNGData(cairos);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(expected);
    ASSERT_EQ(decoded->pixelWidth(), kSide);
    ASSERT_EQ(decoded->pixelHeight(), kSide);
    // The files differ in filters and compression, so pixels are compared, not bytes.
    int differing = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            differing += decoded->pixelARGB(x, y) != expected->pixelARGB(x, y);
        }
    }
    EXPECT_EQ(differing, 0);

    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
    // RGB24 is rejected with an empty string.
    EXPECT_EQ(gfx::encodePNG(opaque), "") << "only the pictures' own format";
    cairo_surface_destroy(opaque);
}

TEST(Image, RgbRowsFillAnOpaquePictureSkippingEachRowsPadding) {
    // Two pixels a row, padded to eight bytes, as a camera may deliver them.
    const unsigned char rgb[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xEE, 0xEE,
                                 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xEE, 0xEE};
    // Width 2, height 2, stride 8: the two 0xEE bytes ending each row are skipped, and (1,0) comes
    // from 40 50 60.
    const auto image = gfx::Image::fromRGBRows(rgb, 2, 2, 8);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelARGB(0, 0), 0xff102030u);
    EXPECT_EQ(image->pixelARGB(1, 0), 0xff405060u);
    EXPECT_EQ(image->pixelARGB(0, 1), 0xff708090u);
    EXPECT_EQ(image->pixelARGB(1, 1), 0xffa0b0c0u);
}

TEST(Image, ACropSharesThePicturesPixelsAndOutlivesIt) {
    // Red left of x = 300, blue right of it.
    gfx::BitmapContext halves({600, 300});
    halves.setFillColor(gfx::Color::fromRGB255(255, 0, 0));
    halves.fillRect({0, 0, 300, 300});
    halves.setFillColor(gfx::Color::fromRGB255(0, 0, 255));
    halves.fillRect({300, 0, 300, 300});
    auto picture = halves.makeImage();
    // The crop spans the boundary: its columns 0–49 are red and 50–99 blue.
    const gfx::ImagePtr crop = gfx::Image::cropped(picture, {250, 20, 100, 100}, 1.0);
    ASSERT_TRUE(crop);
    // 20 rows of the parent's stride, plus 250 pixels of 4 bytes.
    EXPECT_EQ(cairo_image_surface_get_data(crop->surface()),
              cairo_image_surface_get_data(picture->surface()) +
                  20 * cairo_image_surface_get_stride(picture->surface()) + 250 * 4)
        << "no copy";
    // The crop must still read its pixels once the parent is gone.
    picture.reset();
    EXPECT_EQ(crop->pixelWidth(), 100);
    EXPECT_EQ(crop->pixelHeight(), 100);
    EXPECT_EQ(crop->pixelARGB(49, 99), 0xffff0000u);
    EXPECT_EQ(crop->pixelARGB(50, 0), 0xff0000ffu);
    EXPECT_EQ(gfx::Image::fromPNGData(crop->pngData())->pixelARGB(49, 50), 0xffff0000u)
        << "rows read at their stride";
    // 50×50 from (90,90) of a 100×100 crop keeps only 10×10 pixels, which at scale 2 are 5 points.
    const gfx::ImagePtr corner = gfx::Image::cropped(crop, {90, 90, 50, 50}, 2.0);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->pixelWidth(), 10) << "clamped to the picture";
    EXPECT_EQ(corner->size().width, 5) << "at the scale asked";
    EXPECT_EQ(corner->pixelARGB(0, 0), 0xff0000ffu);
    // A rect starting at x = 100 lies wholly outside.
    EXPECT_EQ(gfx::Image::cropped(crop, {100, 0, 10, 10}, 1.0), nullptr) << "nothing of the picture";
    EXPECT_EQ(gfx::Image::cropped(crop, {0, 0, 100, 100}, 1.0), crop) << "all of it";
}

// Decodes a flat picture, blue at full size and green reduced, as a JPEG decoded when drawn would
// decode its pixels.
class FlatSource final : public gfx::Image::PixelSource {
public:
    // Sizes round up: a part 65 wide at reduction 4 gives 17 pixels.
    cairo_surface_t* decode(const gfx::PixelRect& part, int reduction) const override {
        cairo_surface_t* pixels =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (part.width + reduction - 1) / reduction,
                                       (part.height + reduction - 1) / reduction);
        cairo_t* cr = cairo_create(pixels);
        // Blue for a full-size decode, green for any reduced one.
        cairo_set_source_rgb(cr, 0, reduction == 1 ? 0 : 1, reduction == 1 ? 1 : 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return pixels;
    }
};

// Cairo keeps state in a surface it draws from, so a surface read on two threads at once (a frame
// and the picture loader's scaled copy of the same picture) is a race: the main thread draws a
// picture from its own surface, any other thread through a surface of its own over the same pixels
// (no copy), which holds them while cairo does.
TEST(Image, OffTheMainThreadAPictureIsDrawnThroughASurfaceOfItsOwnThatHoldsItsPixels) {
    struct Case {
        const char* name;
        gfx::ImagePtr picture;
        std::uint32_t drawn;
    };
    // The filled picture draws blue; the source picture draws green, because it is drawn at a
    // quarter and decoded reduced.
    const std::vector<Case> cases{
        {"decoded", gfx::Image::filled({64, 64}, 1, gfx::Color::fromRGB255(0, 0, 255)), 0xff0000ffu},
        {"decoded when drawn, at a quarter", gfx::Image::fromSource(std::make_shared<FlatSource>(), 64, 64),
         0xff00ff00u},
    };
    const auto sourceOf = [](cairo_t* cr) {
        cairo_surface_t* source = nullptr;
        cairo_pattern_get_surface(cairo_get_source(cr), &source);
        return source;
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* frame = cairo_create(target);
        cairo_t* copy = cairo_create(target);
        // A quarter of 64 pixels fills the 16×16 target.
        cairo_scale(frame, 0.25, 0.25);
        cairo_scale(copy, 0.25, 0.25);
        c.picture->setAsSource(frame);
        // The second source is set on another thread; the two must differ as surfaces yet share
        // data.
        std::thread([&] { c.picture->setAsSource(copy); }).join();
        EXPECT_NE(sourceOf(copy), sourceOf(frame));
        EXPECT_EQ(cairo_image_surface_get_data(sourceOf(copy)), cairo_image_surface_get_data(sourceOf(frame)))
            << "no copy of the pixels";

        // The full-size pixels replace a reduced decode, and the picture goes, while the other
        // thread's drawing still holds what it was given.
        EXPECT_NE(c.picture->surface(), sourceOf(copy));
        // The picture is dropped before the other thread paints, so only the copy context keeps
        // the pixels alive.
        c.picture.reset();
        std::thread([&] {
            cairo_paint(copy);
            cairo_surface_flush(target);
        }).join();
        std::uint32_t pixel = 0;
        // The pixel at (8,8), inside the painted area.
        std::memcpy(&pixel,
                    cairo_image_surface_get_data(target) + 8 * cairo_image_surface_get_stride(target) + 8 * 4,
                    sizeof pixel);
        EXPECT_EQ(pixel, c.drawn);
        cairo_destroy(copy);
        cairo_destroy(frame);
        cairo_surface_destroy(target);
    }
}

// Counts the decodes it makes and those still held (each decode's surface tells it when it goes).
class CountingSource final : public gfx::Image::PixelSource {
public:
    cairo_surface_t* decode(const gfx::PixelRect& part, int reduction) const override {
        cairo_surface_t* pixels =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (part.width + reduction - 1) / reduction,
                                       (part.height + reduction - 1) / reduction);
        // The key's address identifies the user data; cairo runs the callback when the surface is
        // freed, lowering `held`.
        static const cairo_user_data_key_t kCounted{};
        ++made;
        ++held;
        cairo_surface_set_user_data(pixels, &kCounted, &held,
                                    [](void* count) { --*static_cast<int*>(count); });
        return pixels;
    }
    // Mutable because decode is const.
    mutable int made = 0;
    mutable int held = 0;
};

// A copy drawn once from a photo not decoded yet (an upload) does not leave the decode it needed with
// the photo; a photo that holds a decode already is drawn from it.
TEST(Image, APictureForOneDrawingKeepsNoDecodeOfItsOwnPast) {
    const auto source = std::make_shared<CountingSource>();
    // 800×800 and not decoded yet.
    const gfx::ImagePtr photo = gfx::Image::fromSource(source, 800, 800);
    const auto copyAtOneEighth = [&] {
        // 100 pixels at scale 1 from 800 is an eighth.
        gfx::BitmapContext bitmap({100, 100}, 1.0);
        bitmap.drawImage(*gfx::Image::forOneDrawing(photo), {0, 0, 100, 100});
        return bitmap.makeImage();
    };
    ASSERT_NE(copyAtOneEighth(), nullptr);
    EXPECT_EQ(source->made, 1);
    // The first drawing made one decode and released it.
    EXPECT_EQ(source->held, 0) << "the decode went with the drawing";

    gfx::BitmapContext shown({100, 100}, 1.0);
    // The photo drawn directly keeps its decode, which is the second one made.
    shown.drawImage(*photo, {0, 0, 100, 100});
    EXPECT_EQ(source->held, 1) << "a drawing of the photo itself keeps its decode";
    // The count stays at 2: the copy reuses the decode the photo holds.
    copyAtOneEighth();
    EXPECT_EQ(source->made, 2) << "drawn from the decode the photo holds";
    // A photo that holds a decode is handed back itself.
    EXPECT_EQ(gfx::Image::forOneDrawing(photo), photo);
}

// Only the source's top row is white.
TEST(BitmapContext, PicturesStayUprightWhicheverWayYPoints) {
    gfx::BitmapContext source({2, 2});
    source.setFillColor(gfx::Color::white());
    source.fillRect({0, 0, 2, 1}); // the top row as seen
    auto picture = source.makeImage();
    for (auto origin : {gfx::BitmapContext::Origin::TopLeft, gfx::BitmapContext::Origin::BottomLeft}) {
        gfx::BitmapContext target({2, 2}, 1.0, origin);
        // Either origin shows that row at the top: (0,0) is white and (1,1) is left transparent.
        target.drawImage(*picture, {0, 0, 2, 2});
        auto drawn = target.makeImage();
        EXPECT_EQ(drawn->pixelARGB(0, 0), 0xffffffffu);
        EXPECT_EQ(drawn->pixelARGB(1, 1), 0u);
    }
    gfx::BitmapContext flipped({4, 4}, 1.0, gfx::BitmapContext::Origin::BottomLeft);
    flipped.setFillColor(gfx::Color::black());
    // With y pointing up, y = 0 is the bottom edge, which the image reports as row 3.
    flipped.fillRect({0, 0, 4, 1}); // y up: the bottom row
    EXPECT_EQ(flipped.makeImage()->pixelARGB(0, 3), 0xff000000u);
}

} // namespace
