#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Screens name their pictures either way ("arrow" or "arrow.png"); a test finds them either way.
TEST(HarnessTest, AnImageIsFoundByItsNameWithOrWithoutTheFileSuffix) {
    ui::testing::Harness harness;
    auto screen = std::make_shared<ui::ViewController>();
    harness.show(screen);
    auto button = std::make_shared<ui::Button>(ui::Rect{20, 100, 50, 50});
    button->setImage(gfx::Image::named("home_locate.png"));
    screen->view()->addSubview(button);
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{20, 200, 30, 30});
    picture->setImage(gfx::Image::named("gps_icon"));
    screen->view()->addSubview(picture);
    ASSERT_TRUE(button->currentImage());
    ASSERT_TRUE(picture->image());

    for (const char* name : {"home_locate", "home_locate.png", "home_locate@2x.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(harness.findImage(name), button.get());
    }
    for (const char* name : {"gps_icon", "gps_icon.png", "gps_icon@2x.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(harness.findImage(name), picture.get());
    }
    for (const char* name : {"home_locate.jpg", "home", "gps_icon.png.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(harness.findImage(name), nullptr);
    }
}

} // namespace
