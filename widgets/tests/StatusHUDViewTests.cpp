/*
 * Tests the status box that setOnViewWithTitleAndTimeWithTypeAnimated adds to a view as its last
 * subview and returns. The cases fix a 260 by 120 frame centred on the screen, whatever frame the
 * covered view has. They fix three subviews in order: background image, icon and title label. They
 * also cover how long titles wrap and when the box grows, and which icon and animation each type
 * and system version gives. Finally, hideFromViewAnimated must remove only the most recent box and
 * report whether there was one, and touches outside the box must reach the screen beneath.
 */
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextFit.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/testing/Harness.h"
#include "widgets/StatusHUDView.h"

#include <gtest/gtest.h>

namespace {

// Builds a bare view with the given frame, added to nothing, so a box can be shown on it directly.
std::shared_ptr<ui::View> viewWithFrame(const ui::Rect& frame) {
    return std::make_shared<ui::View>(frame);
}

TEST(StatusHUDView, BoxIsCentredOnTheScreenCentreWhateverTheViewItCovers) {
    // The 320 by 568 screen has its centre at (160, 284); a 260 by 120 box centred there has
    // origin (160 - 130, 284 - 60) = (30, 224).
    ui::testing::Harness harness({.screenSize = {320, 568}});
    struct Case {
        // The frames differ in origin and size, some larger or smaller than the box or screen, yet
        // every case expects the same box frame.
        ui::Rect viewFrame;
    } cases[] = {
        {{0, 0, 320, 568}},    // the whole screen
        {{0, 64, 320, 504}},   // below a navigation bar
        {{10, 100, 200, 150}}, // smaller than the box
        {{-40, 0, 800, 900}},  // larger than the screen
    };
    for (const Case& c : cases) {
        auto view = viewWithFrame(c.viewFrame);
        auto box = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(view, "waiting", 1.0f, "1", true);
        SCOPED_TRACE(c.viewFrame.y());
        EXPECT_EQ(box->frame(), (ui::Rect{30, 224, 260, 120})) << "centred on (160, 284) of the view";
        EXPECT_EQ(box->superview(), view);
        // Being last among the subviews, the box draws above everything already on the view.
        EXPECT_EQ(view->subviews().back(), box);
    }
}

TEST(StatusHUDView, HoldsBackgroundIconAndTitle) {
    ui::testing::Harness harness;
    auto view = viewWithFrame({0, 0, 320, 568});
    auto box = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(view, "Waiting", 1.0f, "1", false);
    // Later tests reach the icon and the title by indexes 1 and 2, so this order is relied on.
    ASSERT_EQ(box->subviews().size(), 3u);
    auto background = std::dynamic_pointer_cast<ui::ImageView>(box->subviews()[0]);
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(box->subviews()[1]);
    auto title = std::dynamic_pointer_cast<ui::Label>(box->subviews()[2]);
    ASSERT_TRUE(background && icon && title);
    EXPECT_EQ(background->frame(), (ui::Rect{0, 0, 260, 120}));
    ASSERT_TRUE(background->image());
    EXPECT_EQ(background->image()->name(), "hud_bg_image");
    // The icon is centred across the box, since (260 - 60) / 2 = 100; it ends at y 70, and the
    // title starts 10 points lower at 80.
    EXPECT_EQ(icon->frame(), (ui::Rect{100, 10, 60, 60}));
    EXPECT_EQ(title->frame(), (ui::Rect{0, 80, 260, 30}));
    EXPECT_EQ(title->text(), "Waiting");
    EXPECT_EQ(title->font(), ui::Font::systemFont(16));
    EXPECT_EQ(title->textColor(), ui::Color::fromRGB255(61, 180, 188));
    EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Center);
    EXPECT_FALSE(box->backgroundColor().has_value()) << "the box itself is clear";
}

// The binding wait's sentence does not fit one line of the box: it wraps beneath the icon, whole,
// and the box keeps its 120 points; only a title too long for two lines makes the box grow, about
// the screen's centre still.
TEST(StatusHUDView, ALongTitleWrapsWholeBeneathTheIcon) {
    // Installs text measuring, so the label sizes and sizeOfText below come from laid-out text and
    // depend on each title's length.
    ui::render::TextLayout::installAsFontMeasurer();
    ui::testing::Harness harness;
    // Each case gives the number of lines its title should take: a two-line sentence, a short CJK
    // title on one line, and a four-line sentence that forces the box to grow.
    const struct {
        std::string title;
        int lines;
    } cases[] = {
        {"Waiting for the watch's administrator to agree", 2},
        {"等待管理员同意", 1},
        {"Waiting for the watch's administrator to agree to this binding before the watch shows up here", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto screen = std::make_shared<ui::ViewController>();
        // The box goes on a screen that is shown, because cutTexts inspects the harness window.
        harness.show(screen);
        auto box = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(screen->view(), c.title, 1.0f,
                                                                            "1", true);
        harness.runPending();
        auto title = std::dynamic_pointer_cast<ui::Label>(box->subviews()[2]);
        ASSERT_TRUE(title);
        // No text anywhere in the window may be cut off, so the whole title must be visible.
        EXPECT_TRUE(ui::render::cutTexts(*harness.window()).empty());
        if (c.lines == 1) {
            EXPECT_EQ(title->frame(), (ui::Rect{0, 80, 260, 30})) << "one line keeps the layout's frame";
        } else {
            // Dividing the label's height by one line's height gives its line count, which must
            // match within half a line.
            const double lineHeight = title->font().sizeOfText("A").height;
            EXPECT_NEAR(title->frame().height() / lineHeight, c.lines, 0.5);
        }
        EXPECT_GE(title->frame().y(), 70.0) << "beneath the icon";
        EXPECT_LE(title->frame().maxY(), box->bounds().height());
        EXPECT_EQ(box->frame().height() > StatusHUDView::kHeight, c.lines > 2);
        EXPECT_EQ(box->center(), (ui::Point{160, 284}));
        EXPECT_EQ(box->subviews()[0]->frame(), box->bounds()) << "the background covers the whole box";
    }
}

TEST(StatusHUDView, IconByTypeAndPlatformVersion) {
    // An empty image means the icon has none; frames counts the animation images.
    struct Case {
        std::string type;
        std::string version;
        std::string image;  // empty: none
        std::size_t frames; // animation frames
    } cases[] = {
        {"1", "9.0", "progress_1", 8},
        {"2", "8.0", "rotating_1", 8},
        {"2", "7.1", "rotating_1", 0},
        {"3", "9.0", "", 0},
        {"", "9.0", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " on " + c.version);
        // Each case builds its own harness so that the system version can change between cases.
        ui::testing::Harness harness({.systemVersion = c.version});
        auto view = viewWithFrame({0, 0, 320, 568});
        auto box = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(view, "t", 1.0f, c.type, true);
        auto icon = std::dynamic_pointer_cast<ui::ImageView>(box->subviews()[1]);
        EXPECT_EQ(icon->image() ? icon->image()->name() : "", c.image);
        EXPECT_EQ(icon->animationImages().size(), c.frames);
        EXPECT_EQ(icon->isAnimating(), c.frames > 0);
        if (c.frames > 0) {
            EXPECT_DOUBLE_EQ(icon->animationDuration(), 0.8);
            EXPECT_EQ(icon->animationRepeatCount(), 0);
            // Frame names are the still image's name with its last character swapped, so
            // progress_1 runs to progress_8.
            EXPECT_EQ(icon->animationImages().back()->name(), c.image.substr(0, c.image.size() - 1) + "8");
            const double start = icon->animationStartTime();
            // Eight frames over 0.8 seconds last 0.1 seconds each, so 0.25 seconds after the start
            // falls in the third frame, whose name ends in 3.
            EXPECT_EQ(icon->displayedImage(start + 0.25)->name(),
                      c.image.substr(0, c.image.size() - 1) + "3");
        }
    }
}

TEST(StatusHUDView, HideRemovesOnlyTheTopmostBoxAndAnswersNoWithoutOne) {
    ui::testing::Harness harness;
    auto view = viewWithFrame({0, 0, 320, 568});
    auto other = std::make_shared<ui::Label>();
    view->addSubview(other);
    // The view holds only a label, so there is no box to hide and the call answers false.
    EXPECT_FALSE(StatusHUDView::hideFromViewAnimated(*view, true));
    EXPECT_EQ(view->subviews().size(), 1u) << "nothing changes";

    auto first = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(view, "a", 1.0f, "1", true);
    auto second = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(view, "b", 1.0f, "1", true);
    // HUDForView returns the most recently added box, which is the one that hide removes.
    EXPECT_EQ(StatusHUDView::HUDForView(*view), second);
    // Even the animated hide detaches the box at once, since the subview count is read without the
    // harness settling.
    EXPECT_TRUE(StatusHUDView::hideFromViewAnimated(*view, true));
    ASSERT_EQ(view->subviews().size(), 2u) << "two shows and one hide leave one box";
    EXPECT_EQ(StatusHUDView::HUDForView(*view), first);
    EXPECT_TRUE(StatusHUDView::hideFromViewAnimated(*view, false));
    EXPECT_EQ(StatusHUDView::HUDForView(*view), nullptr);
    EXPECT_FALSE(StatusHUDView::hideFromViewAnimated(*view, false));
}

TEST(StatusHUDView, TouchesOutsideTheBoxReachTheScreen) {
    ui::testing::Harness harness;
    auto screen = std::make_shared<ui::ViewController>();
    harness.show(screen);
    auto box = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(screen->view(), "t", 1.0f, "1", true);
    // (160, 40) lies above the box, which spans y 224 to 344, so the hit reaches the screen's own
    // view; the screen's centre hits within the box.
    EXPECT_EQ(harness.window()->hitTest({160, 40}), screen->view().get());
    EXPECT_TRUE(harness.window()->hitTest({160, 284})->isDescendantOf(box.get()));
}

} // namespace
