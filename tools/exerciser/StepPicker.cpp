/*
 * Chooses a seeded run's next step. next draws one roll and subtracts each share of the
 * application-wide kinds in turn, the first to go below zero winning, and leaves the rest to a
 * randomly chosen control, for which onControl picks an action by the control's kind. Every choice
 * draws from the same seeded random, so changing the order or number of draws changes the steps a
 * given seed yields.
 */
#include "tools/exerciser/StepPicker.h"

#include "account/LoginViewController.h"
#include "platform/ui/NavigationController.h"
#include "tools/exerciser/ExerciserWorld.h"
#include "tools/exerciser/ServiceEvents.h"
#include "tools/exerciser/TextSamples.h"

#include <cstdio>

namespace exerciser {

namespace {

// The share of each kind of step among those not on a control; the rest act on controls.
constexpr double kTimeShare = 0.10;
constexpr double kEventShare = 0.06;
constexpr double kBackShare = 0.04;
constexpr double kWatchShare = 0.03;
// Together the shares come to 0.24, so when signed in about three steps in four act on a control.
constexpr double kAccountShare = 0.01;

std::string decimal(double value) {
    char text[32];
    // One decimal: 2.347 is logged as "2.3", and that string is the value the step carries.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

Step StepPicker::next(ExerciserWorld& world, const std::vector<Control>& controls) {
    // Signed out (a removed watch, a sign-out the walk itself took): mostly signing in again.
    if (std::dynamic_pointer_cast<LoginViewController>(world.navigation()->topViewController()) &&
        random_.chance(0.5))
        return {StepKind::SignOutAndIn, "", ""};
    double roll = random_.between(0, 1);
    // A roll of 0.12 passes time (0.12 - 0.10 = 0.02) and lands in events (0.02 - 0.06 < 0). A
    // screen without controls always lets time pass.
    if ((roll -= kTimeShare) < 0 || controls.empty())
        return timePassing();
    if ((roll -= kEventShare) < 0)
        return {StepKind::RaiseEvent, "", pickServiceEvent(world, random_)};
    if ((roll -= kBackShare) < 0)
        return {StepKind::Back, "", ""};
    if ((roll -= kWatchShare) < 0)
        return {StepKind::ChangeWatch, "", std::to_string(random_.below(4))};
    if ((roll -= kAccountShare) < 0)
        return {StepKind::SignOutAndIn, "", ""};
    return onControl(controls[random_.below(controls.size())]);
}

Step StepPicker::timePassing() {
    // Mostly the short waits between touches, sometimes long enough for timers, polls and toasts.
    const double roll = random_.between(0, 1);
    // Half the waits are 0.1 to 3 seconds, 35% are 3 to 20, and 15% are 20 to 90.
    const double seconds = roll < 0.5 ? random_.between(0.1, 3) : roll < 0.85 ? random_.between(3, 20) : random_.between(20, 90);
    return {StepKind::AdvanceTime, "", decimal(seconds)};
}

Step StepPicker::onControl(const Control& control) {
    const double roll = random_.between(0, 1);
    switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::Switch:
    case ControlKind::DatePicker:
        return {roll < 0.85 ? StepKind::Tap : StepKind::LongPress, control.name, ""};
    case ControlKind::Slider:
        return {StepKind::Slide, control.name, decimal(random_.between(0, 1))};
    case ControlKind::TextInput: {
        const auto& kinds = textSampleKinds();
        return {StepKind::TypeText, control.name, std::string(kinds[random_.below(kinds.size())])};
    }
    case ControlKind::Picker:
        // A large number, reduced to a component and a row by remainders when the step is taken.
        return {StepKind::PickRow, control.name, std::to_string(random_.below(1000))};
    case ControlKind::Row:
        return {roll < 0.75 ? StepKind::Tap : roll < 0.85 ? StepKind::LongPress : StepKind::SwipeToDelete,
                control.name, ""};
    case ControlKind::Item:
        return {roll < 0.8 ? StepKind::Tap : StepKind::LongPress, control.name, ""};
    case ControlKind::Scrolling:
        return {StepKind::PullDown, control.name, ""};
    }
    // For a kind outside the cases above.
    return {StepKind::Tap, control.name, ""};
}

} // namespace exerciser
