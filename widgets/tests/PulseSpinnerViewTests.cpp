/*
 * Tests PulseSpinnerView. While animating, it holds two round subviews that pulse in scale from 0
 * to 1 and back, the second starting one delay after the first. startAnimating adds the circles,
 * and stopAnimating removes them and hides the view. The radius is read when circles are made, so
 * it reaches only circles made after it is set. Each test makes its own Harness first, and the
 * harness clock gives the animations their begin times.
 */
#include "platform/ui/testing/Harness.h"
#include "widgets/PulseSpinnerView.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(PulseSpinnerView, DefaultsFromEveryInitialiser) {
    ui::testing::Harness harness;
    PulseSpinnerView plain;
    // The frame's origin is kept, but its size is replaced by the default 40 by 40, twice the
    // radius of 20.
    PulseSpinnerView framed({10, 20, 100, 100});
    for (const PulseSpinnerView* spinner : {&plain, &framed}) {
        EXPECT_EQ(spinner->frame().size, (ui::Size{40, 40}));
        EXPECT_EQ(spinner->bounceColor(), (ui::Color{130.0 / 255, 0, 1.0, 0.6}));
        EXPECT_DOUBLE_EQ(spinner->radius(), 20);
        EXPECT_DOUBLE_EQ(spinner->delay(), 1);
        EXPECT_DOUBLE_EQ(spinner->duration(), 1);
        EXPECT_FALSE(spinner->isAnimating());
        EXPECT_FALSE(spinner->backgroundColor().has_value());
    }
    EXPECT_EQ(framed.frame().origin, (ui::Point{10, 20}));
}

TEST(PulseSpinnerView, StateTable) {
    ui::testing::Harness harness;
    auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
    auto spinner = std::make_shared<PulseSpinnerView>();
    parent->addSubview(spinner);

    // Stopping a spinner that never started leaves it visible and without circles.
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden()) << "stop without start changes nothing";
    EXPECT_TRUE(spinner->subviews().empty());

    spinner->setHidden(true);
    spinner->startAnimating();
    // The second start, made while running, adds no circles, and starting shows the view that was
    // hidden before.
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden()) << "start shows the view";
    EXPECT_EQ(spinner->subviews().size(), 2u) << "start twice gives two circles, not four";

    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(spinner->subviews().empty());
    EXPECT_EQ(spinner->superview(), parent) << "a stopped spinner stays in its superview";
}

TEST(PulseSpinnerView, CirclesAndTheirAnimations) {
    ui::testing::Harness harness;
    // The clock is moved to 5 seconds before the start, so beginTime shows it is taken from the
    // current time.
    harness.advance(5);
    PulseSpinnerView spinner;
    spinner.setDelay(0.7);
    spinner.setDuration(1.5);
    spinner.startAnimating();
    ASSERT_EQ(spinner.subviews().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& circle = spinner.subviews()[i];
        EXPECT_EQ(circle->bounds(), (ui::Rect{0, 0, 40, 40}));
        EXPECT_EQ(circle->center(), (ui::Point{20, 20}))
            << "both lie on top of each other, filling the spinner";
        EXPECT_EQ(circle->backgroundColor(), spinner.bounceColor());
        EXPECT_DOUBLE_EQ(circle->layer().cornerRadius(), 20);
        EXPECT_EQ(circle->transform(), ui::AffineTransform::scale(0, 0));
        const ui::BasicAnimation* pulse = circle->layer().animationForKey("scale");
        ASSERT_NE(pulse, nullptr);
        EXPECT_EQ(pulse->keyPath, "transform.scale");
        EXPECT_DOUBLE_EQ(pulse->fromValue, 0);
        EXPECT_DOUBLE_EQ(pulse->toValue, 1);
        EXPECT_TRUE(pulse->autoreverses);
        EXPECT_DOUBLE_EQ(pulse->duration, 1.5);
        // With a delay of 0.7, the circles begin at 5.0 and 5.7.
        EXPECT_DOUBLE_EQ(pulse->beginTime, 5.0 + i * 0.7) << "the second circle begins one delay later";
        EXPECT_TRUE(std::isinf(pulse->repeatCount));
        EXPECT_FALSE(pulse->removedOnCompletion);
        EXPECT_EQ(pulse->timingFunction, ui::TimingFunction::EaseInEaseOut);
    }
    harness.advance(100);
    // An infinite repeat count, with removedOnCompletion false, keeps the animation on the layer
    // 100 seconds later.
    EXPECT_NE(spinner.subviews()[1]->layer().animationForKey("scale"), nullptr) << "it runs without end";
}

TEST(PulseSpinnerView, RadiusResizesAtOnceKeepingTheOriginAndRunningCircles) {
    ui::testing::Harness harness;
    // The zero size given in this frame is replaced at once by the default 40 by 40.
    PulseSpinnerView spinner({15, 25, 0, 0});
    spinner.startAnimating();
    spinner.setRadius(30);
    // Radius 30 makes the frame 60 by 60 from the same origin.
    EXPECT_EQ(spinner.frame(), (ui::Rect{15, 25, 60, 60}));
    EXPECT_EQ(spinner.subviews()[0]->bounds().size, (ui::Size{40, 40})) << "running circles keep their size";
    spinner.stopAnimating();
    spinner.startAnimating();
    // Only circles made after the restart take the new radius.
    EXPECT_EQ(spinner.subviews()[0]->bounds().size, (ui::Size{60, 60}));
    EXPECT_DOUBLE_EQ(spinner.subviews()[0]->layer().cornerRadius(), 30);
}

TEST(PulseSpinnerView, ZeroDelayPulsesInStep) {
    ui::testing::Harness harness;
    PulseSpinnerView spinner;
    spinner.setDelay(0);
    spinner.startAnimating();
    const auto* first = spinner.subviews()[0]->layer().animationForKey("scale");
    const auto* second = spinner.subviews()[1]->layer().animationForKey("scale");
    for (double t : {0.25, 1.0, 1.6, 7.3}) {
        // With no delay, the two animations begin together, so their values match at every offset.
        // That includes 1.6, past one duration, where the pulse is reversing.
        EXPECT_EQ(first->valueAt(first->beginTime + t), second->valueAt(second->beginTime + t));
    }
}

} // namespace
