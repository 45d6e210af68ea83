#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/BitmapContext.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

TEST(AffineTransform, ConcatenationAndInverse) {
    const auto t = gfx::AffineTransform::scale(2, 3).translatedBy(5, 7);
    EXPECT_EQ(t.apply(gfx::Point{1, 1}), (gfx::Point{12, 24})) << "translated, then scaled";
    const auto inverse = t.inverted();
    ASSERT_TRUE(inverse);
    const gfx::Point back = inverse->apply(gfx::Point{12, 24});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    EXPECT_FALSE(gfx::AffineTransform::scale(0, 0).inverted());
    const gfx::Rect turned =
        gfx::AffineTransform::rotation(std::numbers::pi / 2).apply(gfx::Rect{0, 0, 10, 20});
    EXPECT_NEAR(turned.width(), 20, 1e-9);
    EXPECT_NEAR(turned.height(), 10, 1e-9);
}

TEST(Image, NamedResourcesAndMissingOnes) {
    auto background = gfx::Image::named("hud_bg_image");
    ASSERT_TRUE(background);
    EXPECT_DOUBLE_EQ(background->scale(), 2);
    EXPECT_EQ(background->size().width, background->pixelWidth() / 2.0);
    EXPECT_EQ(background->name(), "hud_bg_image");
    EXPECT_EQ(gfx::Image::named("hud_bg_image"), background) << "cached";
    EXPECT_EQ(gfx::Image::named("no_such_picture"), nullptr);
    EXPECT_EQ(gfx::Image::named("../images/hud_bg_image"), nullptr) << "a name, never a path";
    EXPECT_EQ(gfx::Image::fromPNGData("not a png"), nullptr);
}

TEST(Image, PngRoundTrip) {
    auto red = gfx::Image::filled({3, 2}, 1, gfx::Color::fromRGB255(255, 0, 0, 0.5));
    auto decoded = gfx::Image::fromPNGData(red->pngData(), 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 3);
    EXPECT_EQ(decoded->size(), (gfx::Size{1.5, 1}));
    EXPECT_EQ(decoded->pixelARGB(1, 1), red->pixelARGB(1, 1));
    EXPECT_NEAR(decoded->pixelColor(0, 0).alpha, 0.5, 0.01);
}

TEST(BitmapContext, PicturesStayUprightWhicheverWayYPoints) {
    gfx::BitmapContext source({2, 2});
    source.setFillColor(gfx::Color::white());
    source.fillRect({0, 0, 2, 1}); // the top row as seen
    auto picture = source.makeImage();
    for (auto origin : {gfx::BitmapContext::Origin::TopLeft, gfx::BitmapContext::Origin::BottomLeft}) {
        gfx::BitmapContext target({2, 2}, 1.0, origin);
        target.drawImage(*picture, {0, 0, 2, 2});
        auto drawn = target.makeImage();
        EXPECT_EQ(drawn->pixelARGB(0, 0), 0xffffffffu);
        EXPECT_EQ(drawn->pixelARGB(1, 1), 0u);
    }
    gfx::BitmapContext flipped({4, 4}, 1.0, gfx::BitmapContext::Origin::BottomLeft);
    flipped.setFillColor(gfx::Color::black());
    flipped.fillRect({0, 0, 4, 1}); // y up: the bottom row
    EXPECT_EQ(flipped.makeImage()->pixelARGB(0, 3), 0xff000000u);
}

} // namespace
