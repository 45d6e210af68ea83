/*
 * Tests of the testing harness itself. One checks that finding an image accepts the names screens
 * give their pictures. The other checks that a finger held on a button, slid off and lifted gives
 * control events in the order a person's touch would. Each case builds its own harness and screen,
 * so no event or view carries over from one case to the next.
 */
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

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

    // A name with or without ".png" finds the button's current image, and so does the "@2x" form
    // of the file name.
    for (const char* name : {"home_locate", "home_locate.png", "home_locate@2x.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(harness.findImage(name), button.get());
    }
    for (const char* name : {"gps_icon", "gps_icon.png", "gps_icon@2x.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(harness.findImage(name), picture.get());
    }
    // A different suffix, a bare prefix of the name or the suffix written twice match nothing, so
    // the search compares whole names, not beginnings.
    for (const char* name : {"home_locate.jpg", "home", "gps_icon.png.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(harness.findImage(name), nullptr);
    }
}

// A held button reports its press, the finger sliding off and back, and where it was lifted.
TEST(HarnessTest, AHeldButtonReportsSlidingOffAndWhereItWasReleased) {
    struct Case {
        const char* what;
        bool slide;
        bool releaseInside;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"held and lifted on it", false, true, {"down", "up inside"}},
        {"slid off and lifted away", true, false, {"down", "drag exit", "up outside"}},
        {"slid off and back", true, true, {"down", "drag exit", "drag enter", "up inside"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // There is a harness per case, so the events of one case never show up in the next.
        ui::testing::Harness harness;
        auto screen = std::make_shared<ui::ViewController>();
        harness.show(screen);
        auto button = std::make_shared<ui::Button>(ui::Rect{20, 400, 200, 40});
        screen->view()->addSubview(button);
        std::vector<std::string> events;
        const std::pair<unsigned, const char*> named[] = {
            {ui::ControlEventTouchDown, "down"},
            {ui::ControlEventTouchDragExit, "drag exit"},
            {ui::ControlEventTouchDragEnter, "drag enter"},
            {ui::ControlEventTouchUpInside, "up inside"},
            {ui::ControlEventTouchUpOutside, "up outside"},
        };
        for (const auto& [event, name] : named) {
            // Each event gets its own action that records its name. The name is copied into the
            // closure as a string, so the record does not depend on the array it came from.
            button->addAction(event, [&events, name = std::string(name)](ui::Control&) { events.push_back(name); });
        }
        harness.holdDown(*button);
        // Time passes between the press and whatever follows, as it would with a finger kept down;
        // under the harness this is virtual time.
        harness.advance(0.5);
        if (c.slide) {
            harness.slideOff(*button);
        }
        if (c.releaseInside) {
            // Lifting on the centre after sliding off brings the finger back over the button
            // first, so that case expects a drag enter before up inside.
            harness.releaseInside(*button);
        } else {
            harness.releaseOutside();
        }
        EXPECT_EQ(events, c.events);
    }
}

} // namespace
