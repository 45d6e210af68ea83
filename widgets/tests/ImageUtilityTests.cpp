/*
 * Checks ImageUtility's picture helpers by drawing small pictures whose pixels are known, passing
 * them through roundedRectWithCornerMask, imageByScalingToMaxSize or
 * imageByScalingAndCroppingForSourceImageTargetSize, and reading back single pixels, sizes and
 * scales. Each test builds its own gradient or filled pictures, so the tests share no state.
 */
#include "platform/gfx/BitmapContext.h"
#include "widgets/ImageUtility.h"

#include <gtest/gtest.h>

namespace {

// The ARGB value read back from a fully opaque pixel filled with pure blue.
constexpr std::uint32_t kOpaqueBlue = 0xff0000ff;

// A picture whose pixel (x, y) has red x and green y, so that moved or flipped content shows.
gfx::ImagePtr gradient(gfx::Size points, double scale) {
    // The context draws at scale 1, so there is one pixel per point. The requested scale is
    // applied only when the PNG is decoded below: gradient({101, 61}, 2) is 101 by 61 pixels and
    // measures 50.5 by 30.5 points.
    gfx::BitmapContext context(points, 1.0);
    const int width = context.pixelWidth();
    const int height = context.pixelHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each channel steps by 4 and wraps at 256, so x 25 has red 100 and x 64 has red 0
            // again.
            context.setFillColor(gfx::Color::fromRGB255(x * 4 % 256, y * 4 % 256, 255));
            context.fillRect({static_cast<double>(x), static_cast<double>(y), 1, 1});
        }
    }
    auto drawn = context.makeImage();
    return gfx::Image::fromPNGData(drawn->pngData(), scale);
}

TEST(RoundedRect, MaskZeroKeepsThePicture) {
    auto picture = gradient({50, 50}, 1);
    // A radius of 18 with a mask of 0 rounds no corner, so every pixel must match the source.
    auto rounded = ImageUtility::roundedRectWithCornerMask(*picture, 18, 0);
    ASSERT_TRUE(rounded);
    ASSERT_EQ(rounded->pixelWidth(), 50);
    ASSERT_EQ(rounded->pixelHeight(), 50);
    EXPECT_DOUBLE_EQ(rounded->scale(), 1);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(rounded->pixelARGB(x, y), picture->pixelARGB(x, y)) << x << "," << y;
        }
    }
}

TEST(RoundedRect, AllFourCornersOfFiftyByFifty) {
    auto picture = gradient({50, 50}, 1);
    // Mask 15 sets all four bits, so every corner is cut. The outermost corner pixels, and those
    // two pixels in from them, lie outside the 18-point arcs and must be transparent. Edge
    // midpoints, and pixels such as (18, 1) where an arc has already reached the edge, keep their
    // colour, which also shows the picture is not flipped.
    auto rounded = ImageUtility::roundedRectWithCornerMask(*picture, 18, 15);
    ASSERT_TRUE(rounded);
    struct Case {
        int x, y;
        bool transparent;
    } cases[] = {
        {0, 0, true},   {2, 2, true},    {49, 0, true},   {47, 2, true},   {0, 49, true},
        {2, 47, true},  {49, 49, true},  {47, 47, true},  {25, 25, false}, {25, 0, false},
        {0, 25, false}, {49, 25, false}, {25, 49, false}, {18, 1, false},  {1, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        if (c.transparent) {
            EXPECT_EQ(rounded->pixelARGB(c.x, c.y) >> 24, 0u);
        } else {
            EXPECT_EQ(rounded->pixelARGB(c.x, c.y), picture->pixelARGB(c.x, c.y)) << "unchanged and upright";
        }
    }
}

TEST(RoundedRect, EachBitRoundsItsOwnCornerAsSeen) {
    auto picture = gfx::Image::filled({40, 40}, 1, gfx::Color::fromRGB255(0, 0, 255));
    struct Case {
        std::int32_t mask;
        int x, y; // the corner pixel that the bit rounds
    } cases[] = {{1, 0, 0}, {2, 39, 0}, {4, 39, 39}, {8, 0, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto rounded = ImageUtility::roundedRectWithCornerMask(*picture, 10, c.mask);
        for (const auto& corner : {std::pair{0, 0}, std::pair{39, 0}, std::pair{39, 39}, std::pair{0, 39}}) {
            const bool cut = corner == std::pair{c.x, c.y};
            // A cut corner reads as 0, with every channel clear, while the other corners keep the
            // opaque blue fill.
            EXPECT_EQ(rounded->pixelARGB(corner.first, corner.second), cut ? 0u : kOpaqueBlue);
        }
    }
}

TEST(RoundedRect, FractionalPointsAreTruncatedAndScaleTwoGivesOnePixelPerPoint) {
    auto odd = gradient({101, 61}, 2); // 50.5 by 30.5 points
    // The 50.5 by 30.5 point source comes back as 50 by 30 pixels: fractional points are dropped,
    // and the output has one pixel per point.
    auto rounded = ImageUtility::roundedRectWithCornerMask(*odd, 5, 15);
    EXPECT_EQ(rounded->pixelWidth(), 50);
    EXPECT_EQ(rounded->pixelHeight(), 30);

    auto sharp = gradient({100, 60}, 2); // 50 by 30 points at scale 2
    auto halved = ImageUtility::roundedRectWithCornerMask(*sharp, 5, 0);
    EXPECT_EQ(halved->pixelWidth(), 50);
    EXPECT_EQ(halved->pixelHeight(), 30);
    EXPECT_DOUBLE_EQ(halved->scale(), 1);
    const gfx::Color centre = halved->pixelColor(25, 15);
    // Pixel (25, 15) of the halved output maps to pixel (50, 30) of the source, where red is
    // 200/255 and green is 120/255. The 0.05 tolerance allows for resampling.
    const gfx::Color source = sharp->pixelColor(50, 30);
    EXPECT_NEAR(centre.red, source.red, 0.05) << "the same content at half the pixels";
    EXPECT_NEAR(centre.green, source.green, 0.05);

    // Half a point truncates to zero whole pixels, and for that the call returns nullptr.
    EXPECT_EQ(ImageUtility::roundedRectWithCornerMask(*gfx::Image::filled({0.5, 0.5}, 2, gfx::Color::white()),
                                                      1, 15),
              nullptr)
        << "half a point has no whole pixel";
}

gfx::ImagePtr filled(gfx::Size size) {
    return gfx::Image::filled(size, 1.0, gfx::Color::fromRGB255(200, 40, 40));
}

TEST(ImageUtility, ScalingToTheUploadSizeMakesTheShorterSideAHundred) {
    const struct {
        gfx::Size source;
        gfx::Size scaled;
    } cases[] = {
        {{120, 80}, {150, 100}},
        {{300, 300}, {100, 100}},
        {{300, 150}, {200, 100}},
        {{100, 300}, {100, 300}},
    };
    for (const auto& c : cases) {
        const gfx::ImagePtr scaled = ImageUtility::imageByScalingToMaxSize(filled(c.source));
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->size(), c.scaled) << c.source.width << " x " << c.source.height;
        EXPECT_EQ(scaled->scale(), 1.0);
    }
    const gfx::ImagePtr narrow = filled({80, 300});
    // The same object comes back for this 80-wide picture, whereas the 120 × 80 picture above,
    // whose width is over 100, was enlarged.
    EXPECT_EQ(ImageUtility::imageByScalingToMaxSize(narrow), narrow) << "narrower than 100 stays";
    EXPECT_EQ(ImageUtility::imageByScalingToMaxSize(nullptr), nullptr);
}

TEST(ImageUtility, ASquareOfTheTargetSizeIsDrawnUnchangedAndTheOverflowIsCentred) {
    const gfx::ImagePtr exact = filled({50, 50});
    // A picture that already has the target size comes back as the same object.
    EXPECT_EQ(ImageUtility::imageByScalingAndCroppingForSourceImageTargetSize(exact, {50, 50}), exact);
    // Left half red, right half blue: centred on the wide axis, the middle column is where they meet.
    gfx::BitmapContext bitmap({100, 50}, 1.0);
    bitmap.setFillColor(gfx::Color::fromRGB255(255, 0, 0));
    bitmap.fillRect({0, 0, 50, 50});
    bitmap.setFillColor(gfx::Color::fromRGB255(0, 0, 255));
    bitmap.fillRect({50, 0, 50, 50});
    const gfx::ImagePtr cut =
        ImageUtility::imageByScalingAndCroppingForSourceImageTargetSize(bitmap.makeImage(), {50, 50});
    ASSERT_TRUE(cut);
    // The 100 × 50 picture already matches the target height, so it is cut to its middle 50
    // columns, x 25 to 75. Output column 10 is source column 35, still red; column 40 is source
    // column 65, which is blue.
    EXPECT_EQ(cut->pixelColor(10, 25).red, 1.0);
    EXPECT_EQ(cut->pixelColor(40, 25).blue, 1.0);
}

} // namespace
