/*
 * Checks contrastRatio against known pairs in both argument orders, compositing of a translucent
 * colour over an opaque one, and darkenedToContrast: it leaves colours that already read
 * unchanged, and darkens pale ones just past the ratio while keeping their channel proportions.
 */
#include "platform/gfx/Contrast.h"

#include <gtest/gtest.h>

namespace {

using gfx::Color;

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        Color first, second;
        double ratio;
    };
    // 21 is the largest ratio (black on white) and 1 the smallest (a colour on itself).
    const Case cases[] = {
        {Color::black(), Color::white(), 21.0},
        {Color::white(), Color::white(), 1.0},
        {Color::fromRGB255(118, 118, 118), Color::white(), 4.54},
        // The bar's tint under a white title, and the darker accent of the pictures.
        {Color::fromRGB255(117, 199, 67), Color::white(), 2.10},
        {Color::fromRGB255(84, 156, 44), Color::white(), 3.40},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gfx::contrastRatio(c.first, c.second), c.ratio, 0.01);
        // The ratio must not depend on which colour comes first.
        EXPECT_NEAR(gfx::contrastRatio(c.second, c.first), c.ratio, 0.01) << "either way round";
    }
}

TEST(Contrast, CompositingOverAnOpaqueColour) {
    // Black at alpha 0.2 over white: each channel is 0.2·0 + 0.8·1 = 0.8, and the result is
    // opaque.
    const Color seen = gfx::composited(Color::black(0.2), Color::white());
    EXPECT_NEAR(seen.red, 0.8, 1e-9);
    EXPECT_NEAR(seen.blue, 0.8, 1e-9);
    EXPECT_EQ(seen.alpha, 1.0);
    // An opaque colour hides what lies under it.
    EXPECT_EQ(gfx::composited(Color::fromRGB255(10, 20, 30), Color::white()), Color::fromRGB255(10, 20, 30));
}

TEST(Contrast, DarkeningKeepsReadableColoursAndTheHueOfOthers) {
    // A faint orange over white gives an opaque, nearly white background.
    const Color background = gfx::composited(Color{0.9, 0.5, 0.1, 0.2}, Color::white());
    const Color readable = Color::fromRGB255(20, 40, 120);
    // This dark blue already passes 3.0 on it, so it is returned as is.
    EXPECT_EQ(gfx::darkenedToContrast(readable, background, 3.0), readable);

    // Pale colours, and one lighter than the background itself, come out just readable.
    for (const Color pale : {Color{0.95, 0.9, 0.99}, Color{0.6, 0.99, 0.3}, Color::white()}) {
        const Color darker = gfx::darkenedToContrast(pale, background, 3.0);
        EXPECT_GE(gfx::contrastRatio(darker, background), 3.0);
        // The darkening lands between 3.0 and 3.05.
        EXPECT_LT(gfx::contrastRatio(darker, background), 3.05) << "no darker than needed";
        // Equal cross products mean every channel was scaled by one factor.
        EXPECT_NEAR(darker.red * pale.green, darker.green * pale.red, 1e-9) << "the hue is kept";
        EXPECT_NEAR(darker.blue * pale.green, darker.green * pale.blue, 1e-9);
    }
    // Nothing reads on black by darkening: the colour stays.
    EXPECT_EQ(gfx::darkenedToContrast(Color::gray(), Color::black(), 3.0), Color::gray());
}

} // namespace
