/*
 * Tests scaledCopySize, scaledCopyReduction and scaledCopy. They decide when a picture placed at
 * some size under a device scale gets a pre-scaled copy, which JPEG reduction that copy may read,
 * and whether the copy matches what cairo draws. The copy's pixel size is the placed size times
 * the scale's magnitude, rounded. Icons under 64 pixels, pictures already that size, empty places
 * and copies over 2048 pixels get none. Pixels are compared through largestDifference, against a
 * frame-like drawing made with setAsDrawnSource.
 */
#include "platform/gfx/JpegDecoder.h"
#include "platform/gfx/ScaledCopy.h"
#include "platform/gfx/tests/PixelDifference.h"
#include "simulator/JpegPicture.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using gfx::PixelSize;
using gfx::testing::largestDifference;

TEST(ScaledCopyTest, TheCopyCoversThePlacesPixelsAndSmallOrSameSizedPicturesHaveNone) {
    struct Case {
        const char* name;
        PixelSize picture;
        gfx::Size placed;
        double scaleX;
        double scaleY;
        std::optional<PixelSize> copy;
    };
    // Worked cases: 400 / 3 points at scale 2 is 266.67 pixels, rounded to 267; a scale of -2
    // gives the same copy as 2; and 63 pixels wide is still an icon while 64 is not.
    const std::vector<Case> cases{
        {"a photo in a cell", {640, 480}, {156, 117}, 2, 2, PixelSize{312, 234}},
        {"rounded to the nearest pixel", {400, 300}, {400.0 / 3, 100}, 2, 2, PixelSize{267, 200}},
        {"a flipped user space", {640, 480}, {156, 117}, 2, -2, PixelSize{312, 234}},
        {"already that size", {312, 234}, {156, 117}, 2, 2, std::nullopt},
        {"an icon", {63, 64}, {10, 10}, 2, 2, std::nullopt},
        {"the smallest picture that is not an icon", {64, 64}, {10, 10}, 2, 2, PixelSize{20, 20}},
        {"the largest copy", {4000, 3000}, {2048, 2048}, 1, 1, PixelSize{2048, 2048}},
        {"a copy larger than that", {4000, 3000}, {2049, 2048}, 1, 1, std::nullopt},
        {"no place", {640, 480}, {0, 117}, 2, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gfx::scaledCopySize(c.picture, c.placed, c.scaleX, c.scaleY), c.copy);
    }
}

TEST(ScaledCopyTest, ACopyOfAJpegReadsTheReductionItsSizeAllowsAndShowsThePictureItself) {
    const std::string jpeg = simulator::jpegPicture(640, 480, 3);
    const auto bytes = std::make_shared<const std::string>(jpeg);
    const auto whole = gfx::JpegDecoder::decode(jpeg, 4096);
    ASSERT_TRUE(whole);
    struct Case {
        PixelSize size;
        int reduction;
    };
    for (const Case c : {Case{{640, 480}, 1}, Case{{400, 300}, 1}, Case{{312, 234}, 2}, Case{{156, 117}, 4},
                         Case{{72, 54}, 8}, Case{{40, 30}, 8}}) {
        SCOPED_TRACE(c.size.width);
        // The largest reduction whose size still covers the copy, at most 8. Against 640: 320 <
        // 400 stays at 1, 320 ≥ 312 takes 2, 160 ≥ 156 takes 4, and 80 covers both 72 and 40.
        EXPECT_EQ(gfx::scaledCopyReduction({640, 480}, c.size), c.reduction);
        // Placed at half the copy's pixels, so the copy's scale is 2.
        const gfx::Size placed{c.size.width / 2.0, c.size.height / 2.0};
        const auto reduced = gfx::JpegDecoder::decodeReduced(bytes, 4096, c.reduction);
        const auto whenDrawn = gfx::JpegDecoder::decodeWhenDrawn(bytes, 4096);
        ASSERT_TRUE(reduced && whenDrawn);
        const auto copy = gfx::scaledCopy(*reduced, c.size, placed);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->pixelSize(), c.size);
        EXPECT_EQ(copy->scale(), 2);
        EXPECT_EQ(largestDifference(*copy, *gfx::scaledCopy(*whenDrawn, c.size, placed)), 0)
            << "the copy a drawing of the picture decoded when drawn makes";
        // 24 allows for the reduced decode's rounding against a full decode scaled down.
        EXPECT_LE(largestDifference(*copy, *gfx::scaledCopy(*whole, c.size, placed)), 24)
            << "and, within the smaller decode's rounding, the picture decoded whole and scaled";
    }
}

// What a frame draws of the picture scaled into that many pixels, with no copy.
gfx::ImagePtr drawnAt(const gfx::Image& picture, PixelSize size) {
    // ARGB32, the format of the pictures compared with it.
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width),
                                                         static_cast<int>(size.height));
    cairo_t* cr = cairo_create(pixels);
    // Scales user space so that the picture's pixels cover the surface exactly.
    cairo_scale(cr, static_cast<double>(size.width) / picture.pixelWidth(),
                static_cast<double>(size.height) / picture.pixelHeight());
    gfx::setAsDrawnSource(cr, picture);
    cairo_paint(cr);
    // Destroying the context drops only its own reference; the reference from
    // cairo_image_surface_create still holds the pixels for adoptSurface.
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(pixels, 1);
}

// The copy is made without cairo (so that no thread but the frames' draws with it) and shows what
// a frame drawing the picture at that size would: the same filter, the same place, edges padded.
TEST(ScaledCopyTest, TheCopyShowsWhatADrawingOfThePictureAtItsSizeShows) {
    const std::string jpeg = simulator::jpegPicture(640, 480, 5);
    const auto whole = gfx::JpegDecoder::decode(jpeg, 4096);
    const auto whenDrawn = gfx::JpegDecoder::decodeWhenDrawn(std::make_shared<const std::string>(jpeg), 4096);
    ASSERT_TRUE(whole && whenDrawn);
    const auto crop = gfx::Image::cropped(whenDrawn, {37, 21, 500, 400}, 1);
    ASSERT_TRUE(crop);
    struct Case {
        const char* name;
        const gfx::Image& picture;
        PixelSize size;
    };
    // A half, an uneven two thirds (427 of 640), a tenth, one axis alone, an enlargement, and the
    // lazy and cropped pictures.
    for (const Case& c :
         {Case{"a half", *whole, {320, 240}}, Case{"two thirds", *whole, {427, 320}},
          Case{"a tenth", *whole, {64, 48}}, Case{"wider only", *whole, {640, 240}},
          Case{"larger", *whole, {960, 720}}, Case{"a quarter, decoded reduced", *whenDrawn, {160, 120}},
          Case{"a reduced crop", *crop, {125, 100}}}) {
        SCOPED_TRACE(c.name);
        const gfx::Size placed{c.size.width / 2.0, c.size.height / 2.0};
        const auto copy = gfx::scaledCopy(c.picture, c.size, placed);
        ASSERT_TRUE(copy);
        // Within 2 of 255: the same filter and placement as cairo, off only by rounding.
        EXPECT_LE(largestDifference(*copy, *drawnAt(c.picture, c.size)), 2);
    }
}

} // namespace
