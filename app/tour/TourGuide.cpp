/*
 * Drives the running application for the tour as a person would: it finds the screen on top, opens
 * screens through the home screen's buttons, the left menu's rows, the right menu's actions or
 * route notifications, walks back home, and counts toasts per step. Every wait goes through
 * waitUntil on the main run loop, which also requires settled(), so the next touch comes only
 * after transitions and animations end. beginStep records the toast count that toastsSinceStep and
 * toastSinceStep count from, so it must run at a step's start.
 */
#include "app/tour/TourGuide.h"

#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/Toast.h"
#include "shell/AppDelegate.h"
#include "shell/CenterViewController.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/SideslipViewController.h"

#include <algorithm>
#include <chrono>

namespace {

// A screen change, the menu's slide or an alert's answer: well within this on any machine.
constexpr std::chrono::milliseconds kSettleBound{3000};
// Screens pushed above one another on the tour's longest road, and some to spare.
constexpr int kMostScreensToLeave = 8;

// The loop runs until the condition holds while nothing is moving, and answers false once
// kSettleBound passes first.
bool waitUntil(const std::function<bool()>& condition) {
    return core::RunLoop::main().runUntil([&] { return condition() && TourGuide::settled(); }, kSettleBound);
}

} // namespace

// person_ is built from app_'s window, which relies on app_ being declared before person_ in the
// class.
TourGuide::TourGuide(std::shared_ptr<AppDelegate> app) : app_(std::move(app)), person_(app_->window()) {}

bool TourGuide::settled() {
    return !ui::Transition::isInFlight() && ui::View::animationsInFlight() == 0;
}

const std::shared_ptr<ui::NavigationController>& TourGuide::navigation() const {
    return app_->nav();
}

std::shared_ptr<SideslipViewController> TourGuide::container() const {
    return top<SideslipViewController>();
}

bool TourGuide::leftMenuOpen() const {
    // As a person sees it: the home screen moved aside, whatever the screens last wrote to the
    // showLeft setting.
    const auto home = container();
    // The main control's view has slid to the right when the menu is open; x 0 means closed.
    return home && home->mainControl()->view()->frame().x() > 0;
}

bool TourGuide::atHome() const {
    return container() && !leftMenuOpen() && ui::AlertView::visibleAlerts().empty() &&
           ui::kit::ActionSheet::visibleSheets().empty() && !navigation()->presentedViewController();
}

void TourGuide::tapHomeButton(const std::string& imageName) {
    const auto home = container();
    if (!home)
        throw ui::testing::HarnessError("the home screen is not on top");
    // The search is limited to the main control's view, so an image of the same name in a menu is
    // not tapped.
    ui::View* button = person_.findImage(imageName, home->mainControl()->view().get());
    if (!button)
        throw ui::testing::HarnessError("the home screen shows no button \"" + imageName + "\"");
    person_.tap(*button);
}

bool TourGuide::leftMenuShown() const {
    const auto home = container();
    // leftMenuOpen is true only when the container exists, so home is non-null by the time it is
    // dereferenced.
    return leftMenuOpen() && !home->leftControl()->changePending();
}

void TourGuide::openLeftMenu() {
    // The tap is skipped when the menu is already open, but the wait still runs, so a menu that is
    // still changing watch is awaited.
    if (!leftMenuOpen())
        tapHomeButton("home_menu");
    if (!waitUntil([this] { return leftMenuShown(); }))
        throw ui::testing::HarnessError("the menu button opened no left menu showing the current watch");
}

void TourGuide::chooseInLeftMenu(const std::string& labelKey) {
    openLeftMenu();
    const auto home = container();
    ui::View* row = person_.findText(core::localized(labelKey), home->leftControl()->view().get());
    if (!row)
        throw ui::testing::HarnessError("the left menu has no row \"" + core::localized(labelKey) + "\"");
    person_.tap(*row);
}

void TourGuide::useRightMenu(void (RightViewController::*action)()) {
    const auto home = container();
    if (!home)
        throw ui::testing::HarnessError("the home screen is not on top");
    ((*home->righControl()).*action)();
    person_.runPending();
}

void TourGuide::postRoute(const std::string& notification) {
    core::NotificationCenter::shared().post(notification);
    person_.runPending();
}

void TourGuide::tapKey(const std::string& key) {
    person_.tap(core::localized(key));
}

void TourGuide::back() {
    ui::View* button = person_.findImage("back_normal", &navigation()->navigationBar());
    if (!button)
        throw ui::testing::HarnessError("the screen shows no back button");
    person_.tap(*button);
}

bool TourGuide::returnHome() {
    for (int left = 0; left < kMostScreensToLeave && !atHome(); ++left) {
        // This waits only for settling: the condition is always true, and its result is not used.
        waitUntil([] { return true; });
        if (ui::AlertView* alert = person_.alert()) {
            // A negative cancelButtonIndex (an alert with no cancel button) becomes button 0.
            person_.answerAlert(std::max(alert->cancelButtonIndex(), 0));
        } else if (person_.actionSheet()) {
            person_.cancelActionSheet();
        } else if (const auto presented = navigation()->presentedViewController()) {
            presented->dismissViewController(false);
        } else if (container()) {
            person_.tapAt({300, 150}); // the home screen's edge beside the open menu closes it
            waitUntil([this] { return !leftMenuOpen(); });
        } else if (navigation()->viewControllers().size() > 1) {
            try {
                back();
            } catch (const ui::testing::HarnessError&) {
                // When no back button image is found, the screen is popped without animation
                // instead.
                navigation()->popViewController(false);
            }
        } else {
            // No layer applies and home is not reached, so nothing more can be done from here.
            return false;
        }
        person_.runPending();
    }
    // The loop can also end by using up its count; this last wait decides the answer in both
    // cases.
    return waitUntil([this] { return atHome(); });
}

void TourGuide::beginStep() {
    toastsAtStep_ = ui::kit::Toast::shown().size();
}

std::size_t TourGuide::toastsSinceStep() const {
    return ui::kit::Toast::shown().size() - toastsAtStep_;
}

bool TourGuide::toastSinceStep(const std::string& key) const {
    const auto& shown = ui::kit::Toast::shown();
    const std::string text = core::localized(key);
    // Toast::shown is read as a list in order of showing. For example, with toastsAtStep_ 3 and 5
    // shown, entries 3 and 4 are compared.
    for (std::size_t i = toastsAtStep_; i < shown.size(); ++i) {
        if (shown[i].text == text)
            return true;
    }
    return false;
}

std::string TourGuide::freshText(const std::string& stem) {
    // The counter is pre-incremented and shared by all stems, so the first call gives "stem 1" and
    // no number repeats within a run.
    typed_.push_back(stem + " " + std::to_string(++texts_));
    return typed_.back();
}
