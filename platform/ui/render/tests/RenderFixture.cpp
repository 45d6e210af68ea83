/*
 * Sets up the fixture's window and its pixel helpers. The constructor installs the text measurer,
 * whitens the root view and shows it. snapshot and keep both run pending work before drawing, and
 * pixelsUnlike counts the pixels that near finds different.
 */
#include "RenderFixture.h"

#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextLayout.h"

#include <cmath>
#include <filesystem>
#include <iostream>

namespace ui::render::testing {

RenderFixture::RenderFixture() : controller_(std::make_shared<ViewController>()) {
    TextLayout::installAsFontMeasurer();
    controller_->view()->setBackgroundColor(Color::white());
    harness_.show(controller_);
    harness_.runPending();
}

gfx::ImagePtr RenderFixture::snapshot() {
    harness_.runPending();
    return Screenshot::image(*harness_.window());
}

gfx::ImagePtr RenderFixture::keep(const std::string& name) {
    harness_.runPending();
    const std::filesystem::path path = std::filesystem::path(QUORVANE_TEST_OUTPUT_DIR) / (name + ".png");
    EXPECT_TRUE(Screenshot::writePNG(*harness_.window(), path)) << path;
    std::cout << "picture: " << path.string() << "\n";
    // Returns a fresh snapshot for pixel reads rather than the written file.
    return snapshot();
}

bool near(Color a, Color b, double tolerance) {
    // Two nearly transparent colours count as alike, whatever their RGB values.
    if (a.alpha <= tolerance && b.alpha <= tolerance) {
        return true;
    }
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

int pixelsUnlike(const gfx::Image& image, const Rect& rect, Color color) {
    int count = 0;
    const double scale = image.scale();
    // Points times scale, truncated: {40, 80, 200, 20} at scale 2 reads columns 80 to 479 and rows
    // 160 to 199.
    for (int y = static_cast<int>(rect.minY() * scale); y < static_cast<int>(rect.maxY() * scale); ++y) {
        for (int x = static_cast<int>(rect.minX() * scale); x < static_cast<int>(rect.maxX() * scale); ++x) {
            // Uses a tolerance of 0.25 per channel, much looser than near's default.
            count += !near(image.pixelColor(x, y), color, 0.25);
        }
    }
    return count;
}

} // namespace ui::render::testing
