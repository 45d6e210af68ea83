/*
 * Carries a step out through the UI harness as a person would. Control steps find their control by
 * name in a fresh survey of the window and act on it by its kind; the application-wide steps drive
 * the screens through small helpers that return home, open the menu and check each screen they
 * reach. Any helper that finds the screen not as expected throws HarnessError, which takeStep
 * turns into a skipped outcome, and every step ends by letting replies and the screen settle.
 */
#include "tools/exerciser/StepActions.h"

#include "account/BabySelectViewController.h"
#include "account/LoginViewController.h"
#include "messages/APPSetViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/kit/ActionSheet.h"
#include "shell/CenterViewController.h"
#include "shell/LeftViewController.h"
#include "shell/SideslipViewController.h"
#include "tools/exerciser/ControlSurvey.h"
#include "tools/exerciser/ExerciserWorld.h"
#include "tools/exerciser/ServiceEvents.h"
#include "tools/exerciser/TextSamples.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace exerciser {

namespace {

using ui::testing::HarnessError;

// Screens pushed above one another on the longest roads, and some to spare.
constexpr int kMostScreensToLeave = 10;

// Null whenever another screen is on top of the home container.
std::shared_ptr<SideslipViewController> container(ExerciserWorld& world) {
    return std::dynamic_pointer_cast<SideslipViewController>(world.navigation()->topViewController());
}

bool leftMenuOpen(ExerciserWorld& world) {
    const auto home = container(world);
    // The menu opens by sliding the main view right, so a positive x means it is open.
    return home && home->mainControl()->view()->frame().x() > 0;
}

bool atHome(ExerciserWorld& world) {
    return container(world) && !leftMenuOpen(world) && ui::AlertView::visibleAlerts().empty() &&
           ui::kit::ActionSheet::visibleSheets().empty() && !world.navigation()->presentedViewController();
}

void settle(ExerciserWorld& world) {
    // Replies can change the screen and the screen's change can send requests, so replies are
    // awaited on both sides of the harness's settle.
    world.awaitReplies();
    world.person().settle();
    world.awaitReplies();
}

void tapBack(ExerciserWorld& world) {
    // Throws rather than returning quietly so a missing back button becomes a skipped step;
    // returnHome catches it and pops instead.
    ui::View* button = world.person().findImage("back_normal", &world.navigation()->navigationBar());
    if (!button)
        throw HarnessError("the screen shows no back button");
    world.person().tap(*button);
}

// Back to the home screen from wherever the run stands, as the quickest person would: alerts and
// sheets answered with their cancel button, presented screens closed, pushed screens left by their
// back buttons, the menu closed.
bool returnHome(ExerciserWorld& world) {
    ui::testing::Harness& person = world.person();
    // Each round clears the topmost obstacle, alerts before sheets before presented screens before
    // the menu before pushed screens, then settles; after ten rounds the answer is whatever atHome
    // says.
    for (int left = 0; left < kMostScreensToLeave && !atHome(world); ++left) {
        if (ui::AlertView* alert = person.alert()) {
            // A negative cancel index falls back to button 0.
            person.answerAlert(std::max(alert->cancelButtonIndex(), 0));
        } else if (person.actionSheet()) {
            person.cancelActionSheet();
        } else if (const auto presented = world.navigation()->presentedViewController()) {
            presented->dismissViewController(false);
        } else if (container(world)) {
            person.tapAt({300, 150}); // the home screen's edge beside the open menu closes it
        } else if (world.navigation()->viewControllers().size() > 1) {
            try {
                tapBack(world);
            } catch (const HarnessError&) {
                world.navigation()->popViewController(false);
            }
        } else {
            // A lone root screen that is not the home container cannot be left from here.
            return false;
        }
        settle(world);
    }
    return atHome(world);
}

void openLeftMenu(ExerciserWorld& world) {
    // Every way into the menu starts from home, so a run standing anywhere else is brought there
    // first.
    if (!returnHome(world))
        throw HarnessError("the home screen is not reached");
    const auto home = container(world);
    ui::View* button = world.person().findImage("home_menu", home->mainControl()->view().get());
    if (!button)
        throw HarnessError("the home screen shows no menu button");
    world.person().tap(*button);
    settle(world);
    // Checked by its effect, since finding and tapping the button does not prove the menu opened.
    if (!leftMenuOpen(world))
        throw HarnessError("the menu button opened no menu");
}

void changeWatch(ExerciserWorld& world, int choice) {
    openLeftMenu(world);
    ui::View* button = world.person().findImage("left_switch_watch", container(world)->leftControl()->view().get());
    if (!button)
        throw HarnessError("the menu shows no change-watch button");
    world.person().tap(*button);
    settle(world);
    const auto list = std::dynamic_pointer_cast<BabySelectViewController>(world.navigation()->topViewController());
    if (!list)
        throw HarnessError("the watch list did not open");
    const int rows = list->tableView()->numberOfRowsInSection(0);
    if (rows == 0)
        throw HarnessError("the watch list is empty");
    // The step's number picks a row modulo the list's length: choice 3 with 2 watches selects row
    // 1.
    world.person().selectRow(*list->tableView(), {0, choice % rows});
}

void signOutAndIn(ExerciserWorld& world) {
    // Already on the sign-in screen, only the sign-in part is taken.
    if (!std::dynamic_pointer_cast<LoginViewController>(world.navigation()->topViewController())) {
        openLeftMenu(world);
        ui::View* row = world.person().findText(core::localized("APP_setting"),
                                                container(world)->leftControl()->view().get());
        if (!row)
            throw HarnessError("the menu shows no application settings");
        world.person().tap(*row);
        settle(world);
        const auto settings =
            std::dynamic_pointer_cast<APPSetViewController>(world.navigation()->topViewController());
        if (!settings)
            throw HarnessError("the application settings did not open");
        world.person().tap(*settings->logoutButton());
        settle(world);
        world.person().tap(core::localized("OK"));
        settle(world);
    }
    if (!world.signInFromSignInScreen())
        throw HarnessError("the sign-in did not reach the home screen");
}

double number(const std::string& text, double fallback) {
    double value = fallback;
    // from_chars leaves value untouched when nothing parses, so "abc" gives the fallback; it also
    // stops at the first non-number, so "2.5x" gives 2.5.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<Control> controlNamed(ExerciserWorld& world, const std::string& name) {
    // Surveyed anew for every step, since the controls change with the screen; the first control
    // with the name wins.
    for (Control& control : surveyControls(*world.person().window())) {
        if (control.name == name)
            return control;
    }
    return std::nullopt;
}

void typeInto(ExerciserWorld& world, ui::View& input, const std::string& kind) {
    ui::testing::Harness& person = world.person();
    const std::string text = textSample(kind);
    if (auto* field = dynamic_cast<ui::TextField*>(&input)) {
        person.clear(*field);
        // An empty sample clears the field and presses return without typing.
        if (!text.empty())
            person.type(*field, text);
        person.pressReturn(*field);
    } else if (auto* view = dynamic_cast<ui::TextView*>(&input)) {
        person.paste(*view, text);
    }
}

void actOnControl(ExerciserWorld& world, const Step& step, const Control& control) {
    const auto view = control.view.lock();
    const auto list = control.list.lock();
    // Both the view and its list are held weakly; if either is gone, the step is skipped.
    if (!view || !list)
        throw HarnessError("the control went before it was touched");
    ui::testing::Harness& person = world.person();
    auto* table = dynamic_cast<ui::TableView*>(list.get());
    auto* grid = dynamic_cast<ui::CollectionView*>(list.get());
    switch (step.kind) {
    case StepKind::Tap:
        if (control.kind == ControlKind::Row && table)
            person.selectRow(*table, control.place);
        else if (control.kind == ControlKind::Item && grid)
            person.selectItem(*grid, control.place);
        else
            person.tap(*view);
        break;
    case StepKind::LongPress:
        if (control.kind == ControlKind::Item && grid)
            person.longPressItem(*grid, control.place);
        else
            person.longPress(*view);
        break;
    case StepKind::SwipeToDelete:
        // The control's place is used as a row of its list, so the step needs that list to be a
        // table.
        if (!table)
            throw HarnessError("only a table's row is swiped");
        person.swipeToDelete(*table, control.place);
        break;
    case StepKind::PullDown:
        if (auto* scrolling = dynamic_cast<ui::ScrollView*>(view.get()))
            person.pullDown(*scrolling);
        break;
    case StepKind::TypeText:
        typeInto(world, *view, step.value);
        break;
    case StepKind::Slide:
        if (auto* slider = dynamic_cast<ui::Slider*>(view.get())) {
            // The value is a share of the slider's range: 0.3 on a range of 0 to 10 slides to 3;
            // an unreadable value gives the middle.
            const double share = number(step.value, 0.5);
            person.slide(*slider, static_cast<float>(slider->minimumValue() +
                                                     share * (slider->maximumValue() - slider->minimumValue())));
        }
        break;
    case StepKind::PickRow:
        if (auto* picker = dynamic_cast<ui::PickerView*>(view.get()); picker && picker->numberOfComponents() > 0) {
            // One number picks both component and row by remainders: 7 with 3 components gives
            // component 1, and with 5 rows there, row 2.
            const int choice = static_cast<int>(number(step.value, 0));
            const int component = choice % picker->numberOfComponents();
            const int rows = picker->numberOfRowsInComponent(component);
            if (rows > 0)
                person.pickRow(*picker, choice % rows, component);
        }
        break;
    default:
        break;
    }
}

std::string act(ExerciserWorld& world, const Step& step) {
    switch (step.kind) {
    case StepKind::AdvanceTime:
        // An unreadable value waits one second; replies due in that time are then awaited.
        world.person().advance(number(step.value, 1));
        world.awaitReplies();
        return "advance";
    case StepKind::RaiseEvent:
        // Answers the event's kind, not the step's, so the counts tell the events apart.
        return "event " + raiseServiceEvent(world, step.value);
    case StepKind::Back:
        tapBack(world);
        break;
    case StepKind::ChangeWatch:
        changeWatch(world, static_cast<int>(number(step.value, 0)));
        break;
    case StepKind::SignOutAndIn:
        signOutAndIn(world);
        break;
    default: {
        const auto control = controlNamed(world, step.target);
        // The screen may have changed since the step was chosen or logged, so a missing control
        // skips the step rather than failing the run.
        if (!control)
            return "skipped: no such control";
        actOnControl(world, step, *control);
    }
    }
    return std::string(nameOf(step.kind));
}

} // namespace

std::string takeStep(ExerciserWorld& world, const Step& step) {
    std::string outcome;
    try {
        outcome = act(world, step);
    } catch (const HarnessError&) {
        outcome = "skipped: a person could not";
    }
    // What a person waits for before the next touch: the replies, then the screen's change.
    settle(world);
    return outcome;
}

} // namespace exerciser
