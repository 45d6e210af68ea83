/*
 * Checks that a screen which styles itself through ScreenNavigationBar in viewDidLoad, once pushed
 * onto a navigation stack, gives the bar its tint colour and a white title. It also checks that
 * the screen shows a working right button and a back image of the set width that pops it.
 */
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"
#include "widgets/ScreenNavigationBar.h"

#include <gtest/gtest.h>

namespace {

class StyledScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        ScreenNavigationBar::apply(*this);
        ScreenNavigationBar::setRightButton(*this, "Next", [this] { ++nextTaps; });
    }
    // Counts taps of the right button, so the test can see that the button's action ran.
    int nextTaps = 0;
};

TEST(ScreenNavigationBarTest, APushedScreenGetsTheTintTheBackButtonAndItsRightButton) {
    ui::testing::Harness harness;
    // A plain root controller sits beneath the pushed screen, so going back must leave a stack of
    // exactly one.
    const auto navigation = harness.showInNavigation(std::make_shared<ui::ViewController>());
    const auto screen = std::make_shared<StyledScreen>();
    navigation->pushViewController(screen, false);
    harness.settle();

    EXPECT_EQ(navigation->navigationBar().barTintColor(), ScreenNavigationBar::tintColor());
    EXPECT_EQ(navigation->navigationBar().titleTextAttributes().foregroundColor, gfx::Color::white());
    harness.tap("Next");
    EXPECT_EQ(screen->nextTaps, 1);
    auto* back = harness.findImage("back_normal");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame().size.width, ScreenNavigationBar::kBackButtonSide);
    harness.tap(*back);
    harness.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

} // namespace
