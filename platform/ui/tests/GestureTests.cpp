/*
 * Tests how gesture recognisers share touches with controls. A tap recogniser on the screen's view
 * must leave a button's tap to the button. A pan reports every step of its movement together with
 * a translation that its action resets. A long press takes the touch from a button only when it is
 * held long enough. The fixture shows a plain screen before each test, and all touches go through
 * the harness.
 */
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override { harness_.show(screen_); }
    ui::testing::Harness harness_;
    std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
};

TEST_F(GestureTest, ATapRecogniserOfTheScreenLeavesAButtonItsTap) {
    int screenTaps = 0;
    int buttonTaps = 0;
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([&](ui::GestureRecognizer&) { ++screenTaps; });
    screen_->view()->addGestureRecognizer(tap);
    auto button = std::make_shared<ui::Button>(ui::Rect{100, 100, 80, 40});
    button->setTitle("Go");
    button->addAction(ui::ControlEventTouchUpInside, [&](ui::Control&) { ++buttonTaps; });
    screen_->view()->addSubview(button);
    // The tap lands inside the button's frame (x 100–180, y 100–140), so the button fires and the
    // screen's recogniser stays silent.
    harness_.tap("Go");
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(screenTaps, 0);
    // (20, 400) lies outside the button, so only the screen's recogniser sees this tap.
    harness_.tapAt({20, 400});
    EXPECT_EQ(screenTaps, 1);
    button->setEnabled(false);
    // Once the button is disabled, the test expects its action not to run when tapped again.
    harness_.tap("Go");
    EXPECT_EQ(buttonTaps, 1) << "a disabled button sends nothing";
}

TEST_F(GestureTest, PanReportsEveryMovementAndItsTranslation) {
    std::vector<ui::GestureRecognizer::State> states;
    std::vector<double> translations;
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addAction([&](ui::GestureRecognizer& recognizer) {
        // The action is registered on a pan recogniser, so the cast to the pan type recovers
        // translationInView.
        auto& p = static_cast<ui::PanGestureRecognizer&>(recognizer);
        states.push_back(p.state());
        translations.push_back(p.translationInView(screen_->view().get()).x);
        // Resetting the translation after each report makes every recorded x the movement since
        // the previous report, so the values add up to the whole 4 points instead of growing with
        // each report.
        p.setTranslation({0, 0}, screen_->view().get());
    });
    screen_->view()->addGestureRecognizer(pan);
    // A four-step pan from x 100 to x 104 is expected to give five reports: Began, three Changed
    // and Ended.
    harness_.pan(*screen_->view(), {100, 200}, {104, 200}, 4);
    using State = ui::GestureRecognizer::State;
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Changed, State::Changed,
                                          State::Ended}));
    double total = 0;
    for (double t : translations) {
        total += t;
    }
    EXPECT_DOUBLE_EQ(total, 4) << "a 4-point pan, reset at each report";
}

TEST_F(GestureTest, LongPressBeginsAfterItsDurationAndCancelsTheButton) {
    int pressed = 0;
    int buttonTaps = 0;
    auto button = std::make_shared<ui::Button>(ui::Rect{100, 100, 80, 40});
    button->addAction(ui::ControlEventTouchUpInside, [&](ui::Control&) { ++buttonTaps; });
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->addAction(
        [&](ui::GestureRecognizer& r) { pressed += r.state() == ui::GestureRecognizer::State::Began; });
    button->addGestureRecognizer(press);
    screen_->view()->addSubview(button);
    // The test expects a 0.4-second hold to fall short of the recogniser's duration and end as a
    // plain tap, and a 0.6-second hold to reach it and keep the tap from the button.
    harness_.longPress(*button, 0.4);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(buttonTaps, 1) << "too short: an ordinary tap";
    harness_.longPress(*button, 0.6);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(buttonTaps, 1) << "the long press took the touch";
}

} // namespace
