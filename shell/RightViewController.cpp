/*
 * Builds the right menu's five buttons and two unread dots, and wires its observers. Each button
 * posts its screen's notification. Each refreshMessage or refreshSMS post is read as a count on
 * the posting thread, and the matching dot is then shown or hidden on the main thread. Opening the
 * fare screen or the record screen hides that screen's dot before the post goes out.
 */
#include "shell/RightViewController.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <string>

namespace {

// The unread count a poll posts: a number, or a number's text.
long long countOf(const std::any& object) {
    // Three object types are read: long long, int, or a string taken by its leading integer. Any
    // other type, or an empty object, counts as 0, which hides the dot.
    if (const auto* number = std::any_cast<long long>(&object))
        return *number;
    if (const auto* number = std::any_cast<int>(&object))
        return *number;
    if (const auto* text = std::any_cast<std::string>(&object))
        return core::leadingInteger(*text);
    return 0;
}

// Runs the work on the main thread and returns once it has run.
void onMainThreadAndWait(const std::function<void()>& work) {
    // On the main thread a sync dispatch to the main queue would wait on itself, so the work runs
    // directly there.
    if (core::RunLoop::isMainThread())
        work();
    else
        core::DispatchQueue::main().sync(work);
}

} // namespace

RightViewController::RightViewController() = default;

RightViewController::~RightViewController() {
    // Removes, from the shared centre, the observers keyed to this controller's address.
    core::NotificationCenter::shared().removeObserver(static_cast<const void*>(this));
}

void RightViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::fromRGB255(93, 0, 96));
    // The buttons stand 50 points apart, starting at y 120. The fare and record buttons are kept
    // so their dots can be placed beside them.
    addButton(120, "setting", &RightViewController::showSettAction);
    addButton(170, "mail_list", &RightViewController::showBookView);
    const auto fare = addButton(220, "watch_fare", &RightViewController::showWatchPhone);
    const auto record = addButton(270, "msg_record", &RightViewController::showMessage);
    addButton(320, "problem_feedback", &RightViewController::showProblem);

    messageCircle_ = std::make_shared<ui::ImageView>(gfx::Image::named("red_dot"));
    // An 8-point dot on the button's top edge, 10 points in from its right edge. With a view 320
    // wide, the button spans x 170 to 300, so the dot sits at x 290.
    messageCircle_->setFrame({record->frame().maxX() - 10, record->frame().y(), 8, 8});
    messageCircle_->setHidden(true);
    view()->addSubview(messageCircle_);
    SMSCircle_ = std::make_shared<ui::ImageView>(gfx::Image::named("red_dot"));
    SMSCircle_->setFrame({fare->frame().maxX() - 10, fare->frame().y(), 8, 8});
    SMSCircle_->setHidden(true);
    view()->addSubview(SMSCircle_);

    // The observers capture a weak pointer, so a post that arrives after the controller has ended
    // does nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    auto& center = core::NotificationCenter::shared();
    center.addObserver(weakSelf, "refreshMessage", [weakSelf](const core::Notification& notification) {
        if (const auto self = std::static_pointer_cast<RightViewController>(weakSelf.lock()))
            self->refreshMessage(notification.object);
    });
    center.addObserver(weakSelf, "refreshSMS", [weakSelf](const core::Notification& notification) {
        if (const auto self = std::static_pointer_cast<RightViewController>(weakSelf.lock()))
            self->refreshSMS(notification.object);
    });
}

std::shared_ptr<ui::Button> RightViewController::addButton(double y, const char* titleKey,
                                                           void (RightViewController::*action)()) {
    // The button is right-aligned: it starts 150 points in from the view's right edge and is 130
    // wide, which leaves a 20-point margin.
    auto button = std::make_shared<ui::Button>(ui::Rect{view()->bounds().width() - 150, y, 130, 40});
    button->setTitle(core::localized(titleKey));
    button->setTitleColor(ui::Color::white());
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The member pointer is called on the locked controller; a tap after the controller has ended
    // is ignored.
    button->addAction(ui::ControlEventTouchUpInside, [weakSelf, action](ui::Control&) {
        if (const auto self = std::static_pointer_cast<RightViewController>(weakSelf.lock()))
            ((*self).*action)();
    });
    view()->addSubview(button);
    return button;
}

void RightViewController::refreshMessage(const std::any& object) {
    // A count of 0 or less hides the dot; a count of 1 or more shows it.
    const bool hidden = countOf(object) <= 0;
    // The count is computed first on the posting thread, then the call waits until the dot has
    // changed on the main thread.
    onMainThreadAndWait([this, hidden] { messageCircle_->setHidden(hidden); });
}

void RightViewController::refreshSMS(const std::any& object) {
    const bool hidden = countOf(object) <= 0;
    onMainThreadAndWait([this, hidden] { SMSCircle_->setHidden(hidden); });
}

void RightViewController::post(const char* name) {
    // Each post carries this controller, as a weak pointer, as its sender.
    core::NotificationCenter::shared().post(name, weak_from_this());
}

void RightViewController::showSettAction() {
    post("showSet");
}

void RightViewController::showBookView() {
    post("showBook");
}

void RightViewController::showWatchPhone() {
    // The dot hides on the tap itself, before the screen opens; a later refreshSMS post can show
    // it again.
    SMSCircle_->setHidden(true);
    post("showWatchPhone");
}

void RightViewController::showMessage() {
    // As with the fare dot, the record dot hides on the tap, before the post.
    messageCircle_->setHidden(true);
    post("showMessageRecord");
}

void RightViewController::showProblem() {
    post("showProblem");
}
