/*
 * Builds a white page under the shared navigation bar with one rounded button that pushes a
 * FeedbackViewController titled kFormTitle; setviewinfo pops this page off the stack.
 */
#include "messages/ProblemFeedbackViewController.h"

#include "messages/FeedbackViewController.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "widgets/ScreenNavigationBar.h"

// Both settings are written before ScreenNavigationBar::apply runs.
void ProblemFeedbackViewController::viewDidLoad() {
    core::UserSettings::shared().set("showRight", "1");
    core::UserSettings::shared().set("showLeft", "0");
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    const double width = view()->bounds().width();
    // The button keeps 30 points on each side, so on a 375-point view it is 315 wide at y 100.
    feedbackButton_ = std::make_shared<ui::Button>(ui::Rect(30, 100, width - 60, 44));
    feedbackButton_->setBackgroundColor(ScreenNavigationBar::actionColor());
    feedbackButton_->layer().setCornerRadius(6);
    feedbackButton_->setTitleColor(gfx::Color::white());
    feedbackButton_->setTitle(kFormTitle);
    // shared_from_this needs the controller to be owned by a shared_ptr already when viewDidLoad
    // runs.
    feedbackButton_->addTarget(std::static_pointer_cast<ProblemFeedbackViewController>(shared_from_this()),
                               &ProblemFeedbackViewController::feedback, ui::ControlEventTouchUpInside);
    view()->addSubview(feedbackButton_);
}

void ProblemFeedbackViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void ProblemFeedbackViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void ProblemFeedbackViewController::feedback() {
    // Each tap builds a new form; with no navigation controller it is made and dropped.
    auto form = std::make_shared<FeedbackViewController>();
    form->setTitle(kFormTitle);
    if (const auto navigation = navigationController())
        navigation->pushViewController(form, true);
}
