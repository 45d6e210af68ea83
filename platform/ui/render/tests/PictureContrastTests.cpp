#include "RenderFixture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/render/Screenshot.h"

namespace ui::render::testing {
namespace {

class PictureContrastTest : public RenderFixture {};

// What is measured is what is drawn: a white mark vanishes on white, a translucent one half fades,
// a label's text stands out by its colour and not by its frame.
TEST_F(PictureContrastTest, ContrastIsReadOffTheRenderedPixels) {
    struct Case {
        const char* what;
        Color mark;
        double low, high;
    };
    const Case cases[] = {
        {"white on white", Color::white(), 1.0, 1.01},
        {"black on white", Color::black(), 20.9, 21.0},
        {"half-transparent black", Color::black(0.5), 3.9, 4.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto icon = add(std::make_shared<ImageView>(Rect{40, 40, 24, 24}));
        icon->setImage(gfx::Image::filled({12, 12}, 2, c.mark));
        const auto picture = snapshot();
        const double ratio = contrastInWindowPicture(*picture, *icon);
        EXPECT_GE(ratio, c.low);
        EXPECT_LE(ratio, c.high);
        icon->removeFromSuperview();
    }

    auto pale = add(std::make_shared<Label>(Rect{40, 100, 200, 30}));
    pale->setText("Hello");
    pale->setTextColor(Color::fromRGB255(235, 235, 235));
    auto dark = add(std::make_shared<Label>(Rect{40, 140, 200, 30}));
    dark->setText("Hello");
    dark->setTextColor(Color::fromRGB255(60, 60, 60));
    const auto picture = snapshot();
    EXPECT_LT(contrastInWindowPicture(*picture, *pale), 1.3);
    EXPECT_GT(contrastInWindowPicture(*picture, *dark), 9.0);
    EXPECT_LT(strongestContrast(*picture, {0, 200, 320, 100}, Color::white()), 1.01) << "nothing drawn there";
}

} // namespace
} // namespace ui::render::testing
