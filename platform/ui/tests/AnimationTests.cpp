/*
 * Tests of view and layer animations under the harness's virtual time. A view animation's end
 * state is set at once while its completion waits for its time. Only animations with a completion
 * count as in flight, and only until that completion has run. A layer animation's value is read at
 * a media time; the animation is removed when it ends, or it repeats back and forth.
 */
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewAnimation, EndStateAtOnceCompletionAfterTheDurationInVirtualTime) {
    ui::testing::Harness harness;
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
    int finished = 0;
    ui::View::animate(
        0.5, 0.2, ui::AnimationCurveEaseOut, [&] { view->setAlpha(0.25); },
        [&](bool done) { finished += done; });
    EXPECT_DOUBLE_EQ(view->alpha(), 0.25);
    ASSERT_EQ(ui::ViewAnimation::recorded().size(), 1u);
    EXPECT_EQ(ui::ViewAnimation::recorded()[0].curve(), 2u);
    // The two times passed to animate add up to 0.7 s: 0.69 is just short of that, and 0.02 more
    // goes just past it.
    harness.advance(0.69);
    EXPECT_EQ(finished, 0);
    harness.advance(0.02);
    EXPECT_EQ(finished, 1);
}

// What a person waits for before touching again: every animation with a completion to run counts
// until it has run, one without counts not at all.
TEST(ViewAnimation, AnAnimationIsInFlightUntilItsCompletionRan) {
    ui::testing::Harness harness;
    const int before = ui::View::animationsInFlight();
    ui::View::animate(0.3, [] {});
    EXPECT_EQ(ui::View::animationsInFlight(), before);
    ui::View::animate(0.3, [] {}, [](bool) {});
    ui::View::animate(0.1, 0.4, 0, [] {}, [](bool) {});
    EXPECT_EQ(ui::View::animationsInFlight(), before + 2);
    // The first completion is due at 0.3 s; the second, whose times add up to 0.5, is due only
    // once 0.51 s in all have passed.
    harness.advance(0.31);
    EXPECT_EQ(ui::View::animationsInFlight(), before + 1);
    harness.advance(0.2);
    EXPECT_EQ(ui::View::animationsInFlight(), before);
}

TEST(LayerAnimation, AFiniteAnimationGoesWhenItEnds) {
    ui::testing::Harness harness;
    ui::Layer layer;
    ui::BasicAnimation fade;
    fade.keyPath = "opacity";
    fade.fromValue = 1;
    fade.toValue = 0;
    fade.duration = 2;
    fade.timingFunction = ui::TimingFunction::Linear;
    layer.addAnimation(fade, "fade");
    const ui::BasicAnimation* added = layer.animationForKey("fade");
    ASSERT_NE(added, nullptr);
    EXPECT_DOUBLE_EQ(added->beginTime, 0) << "added at media time 0";
    // The value runs linearly from 1 to 0 over 2 s, so halfway, at 1 s, it is 0.5.
    EXPECT_DOUBLE_EQ(*added->valueAt(1.0), 0.5);
    harness.advance(2.1);
    EXPECT_EQ(layer.animationForKey("fade"), nullptr);
}

// No harness is needed here, because values are computed from the time passed in.
TEST(LayerAnimation, ValuesOfAnAutoreversingRepeatingAnimation) {
    ui::BasicAnimation pulse;
    pulse.fromValue = 0;
    pulse.toValue = 1;
    pulse.duration = 1;
    pulse.beginTime = 10;
    pulse.autoreverses = true;
    pulse.repeatCount = ui::BasicAnimation::kRepeatForever;
    pulse.timingFunction = ui::TimingFunction::Linear;
    EXPECT_FALSE(pulse.valueAt(9.5).has_value()) << "nothing before it begins";
    EXPECT_DOUBLE_EQ(*pulse.valueAt(10.25), 0.25);
    EXPECT_DOUBLE_EQ(*pulse.valueAt(11.0), 1.0);
    // Autoreversing makes each cycle 2 s long, forward then back. At 11.75, 0.75 s into the way
    // back, the value is 1 - 0.75 = 0.25. 1010.25 is 1000.25 s after the start, a whole number of
    // cycles plus 0.25 s, so the value is 0.25 again.
    EXPECT_DOUBLE_EQ(*pulse.valueAt(11.75), 0.25);
    EXPECT_DOUBLE_EQ(*pulse.valueAt(1010.25), 0.25);
}

} // namespace
