/*
 * Runs the preview tour inside the test harness, with the harness's window and clock in place of a
 * display, and checks its output: one file for the catalogue plus one per entry, named with a
 * two-digit number and a dash, each a PNG of 640 by 1136 pixels, which decodes at scale 2 into a
 * 320 by 568 point screen. A few sampled pixels then tell the keyboard, the dimmed alert and
 * picker backgrounds, the white catalogue and the spinner's colour apart.
 */
#include "PictureChecks.h"
#include "platform/core/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/testing/Harness.h"
#include "tools/preview/CatalogueViewController.h"
#include "tools/preview/PreviewTour.h"

#include <gtest/gtest.h>

namespace preview::testing {
namespace {

TEST(PreviewTour, WritesAPictureOfEveryScreenItPassesThrough) {
    ui::testing::Harness harness;
    ui::render::TextLayout::installAsFontMeasurer();
    auto catalogue = std::make_shared<CatalogueViewController>();
    harness.showInNavigation(catalogue);
    const auto folder = core::Paths::tmp() / "screenshots";
    const auto written = PreviewTour(harness.window(), catalogue, harness.clock()).writeScreenshots(folder);
    ASSERT_EQ(written.size(), catalogue->entries().size() + 1);
    EXPECT_EQ(written.front().filename(), "00-catalogue.png");
    EXPECT_EQ(written[3].filename(), "03-keyboard.png");

    std::map<std::string, gfx::ImagePtr> pictures;
    for (const auto& path : written) {
        const auto bytes = core::readFile(path);
        ASSERT_TRUE(bytes) << path;
        auto picture = gfx::Image::fromPNGData(*bytes, 2);
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_EQ(picture->pixelWidth(), 640);
        EXPECT_EQ(picture->pixelHeight(), 1136);
        // substr(3) drops the number and dash, so "03-keyboard.png" is stored under "keyboard".
        pictures[path.stem().string().substr(3)] = picture;
    }
    const gfx::Color keyboard = gfx::Color::fromRGB255(209, 213, 219);
    // The point 214 above the bottom of the 568-point screen (y 354) shows the keyboard colour on
    // the keyboard screen but not on the controls screen.
    EXPECT_TRUE(near(colorAt(*pictures["keyboard"], {160, 568 - 214}), keyboard));
    EXPECT_FALSE(near(colorAt(*pictures["controls"], {160, 568 - 214}), keyboard));
    EXPECT_TRUE(near(colorAt(*pictures["alert"], {5, 100}), {0.6, 0.6, 0.6, 1}));
    EXPECT_TRUE(near(colorAt(*pictures["picker-sheet-date"], {5, 100}), {0.5, 0.5, 0.5, 1}));
    EXPECT_TRUE(near(colorAt(*pictures["catalogue"], {5, 100}), gfx::Color::white()));
    EXPECT_GT(pixelsLike(*pictures["spinner"], {140, 264, 40, 40}, {0.706, 0.4, 1.0, 1}, 0.15), 20);
}

} // namespace
} // namespace preview::testing
