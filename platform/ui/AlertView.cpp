/*
 * A full-screen dimming view holding a centred rounded box with a title, a message, optional text
 * fields and a row or column of buttons. Every change to the title, message, style or button
 * titles goes through rebuild, which recreates the buttons and lays everything out again. show
 * puts the alert on the key window, keeps it alive in a static list and follows keyboard
 * notifications to re-lay out. A button click tells the delegate, then the onClicked_ callback,
 * then dismisses, which undoes show. show, click and dismiss call shared_from_this, so the alert
 * must be owned by a shared_ptr.
 */
#include "platform/ui/AlertView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr double kFieldHeight = 30;
// The least room kept above a risen box (the status bar's).
constexpr double kTopMargin = 20;

// Holds a strong reference to each alert shown and not yet dismissed; this list is what keeps a
// shown alert alive.
std::vector<std::shared_ptr<AlertView>>& shownAlerts() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

} // namespace

// The cancel title, when given, takes index 0 and the other titles follow it in order; without it,
// cancelIndex_ keeps its default.
AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Screen::shared().bounds()), title_(std::move(title)), message_(std::move(message)),
      delegate_(std::move(delegate)), box_(std::make_shared<View>()), titleLabel_(std::make_shared<Label>()),
      messageLabel_(std::make_shared<Label>()) {
    setBackgroundColor(Color::black(0.4));
    // Keeps the dimming the size of the window as it resizes.
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Opaque: only the dimming around it lets the screen beneath show.
    box_->setBackgroundColor(Color::fromRGB255(247, 247, 247));
    box_->layer().setCornerRadius(7);
    // Clips the buttons to the box's rounded corners.
    box_->setClipsToBounds(true);
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    addSubview(box_);
    if (cancelButtonTitle) {
        buttonTitles_.push_back(std::move(*cancelButtonTitle));
        cancelIndex_ = 0;
    }
    for (auto& other : otherButtonTitles) {
        buttonTitles_.push_back(std::move(other));
    }
    rebuild();
}

// Removes the keyboard observers of an alert destroyed without being dismissed.
AlertView::~AlertView() {
    stopObservingKeyboard();
}

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    rebuild();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    rebuild();
}

// Old fields are removed before new ones are made, so fields never pile up. The login style gets
// two fields, Default none, and any other style one.
void AlertView::setAlertViewStyle(AlertViewStyle style) {
    style_ = style;
    for (const auto& field : fields_) {
        field->removeFromSuperview();
    }
    fields_.clear();
    const int count = style == AlertViewStyle::Default                 ? 0
                      : style == AlertViewStyle::LoginAndPasswordInput ? 2
                                                                       : 1;
    for (int i = 0; i < count; ++i) {
        auto field = std::make_shared<TextField>();
        field->setBorderStyle(TextBorderStyle::Line);
        field->setFont(Font::systemFont(13));
        field->setBackgroundColor(Color::white());
        // Only the login style has a field at index 1, so its second field is the secure one.
        field->setSecureTextEntry(style == AlertViewStyle::SecureTextInput || i == 1);
        fields_.push_back(field);
        box_->addSubview(field);
    }
    rebuild();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
    return index >= 0 && index < static_cast<int>(fields_.size()) ? fields_[index] : nullptr;
}

int AlertView::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    rebuild();
    // The new title is appended, so its index is the last one.
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[index] : std::string();
}

// Index 1 when a cancel button holds index 0, else 0. With only a cancel button, first is 1 and
// the count is 1, so this gives -1.
int AlertView::firstOtherButtonIndex() const {
    const int first = cancelIndex_ == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

std::shared_ptr<Button> AlertView::buttonAtIndex(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

// Buttons are made anew on each rebuild, so a Button got earlier from buttonAtIndex is no longer
// in the box afterwards.
void AlertView::rebuild() {
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    for (const auto& button : buttons_) {
        button->removeFromSuperview();
    }
    buttons_.clear();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::System);
        button->setTitle(buttonTitles_[i]);
        button->titleLabel()->setFont(i == cancelIndex_ ? Font::systemFont(17) : Font::boldSystemFont(17));
        // Each button reports its own index, which matches buttonTitles_.
        button->addAction(ControlEventTouchUpInside, [this, i](Control&) { clickButtonAtIndex(i); });
        buttons_.push_back(button);
        box_->addSubview(button);
    }
    layoutSubviews();
}

// y runs down the box and ends as its height.
void AlertView::layoutSubviews() {
    const double inner = kBoxWidth - 2 * kPadding;
    double y = kPadding;
    const Size titleSize = titleLabel_->font().sizeOfText(title_, inner, 0);
    titleLabel_->setFrame({kPadding, y, inner, titleSize.height});
    // The 4-point gap below the title is added only when there is a title.
    y += titleSize.height + (title_.empty() ? 0 : 4);
    const Size messageSize = messageLabel_->font().sizeOfText(message_, inner, 0);
    messageLabel_->setFrame({kPadding, y, inner, messageSize.height});
    y += messageSize.height + kPadding / 2;
    for (const auto& field : fields_) {
        field->setFrame({kPadding, y, inner, kFieldHeight});
        y += kFieldHeight + 4;
    }
    y += kPadding / 2;
    // Exactly two buttons share one row at half width each; any other count stacks full-width
    // rows, e.g. three buttons take 132 points.
    const bool sideBySide = buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (sideBySide) {
            buttons_[i]->setFrame({i * kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight});
        } else {
            buttons_[i]->setFrame({0, y + i * kButtonHeight, kBoxWidth, kButtonHeight});
        }
    }
    y += sideBySide ? kButtonHeight : kButtonHeight * static_cast<double>(buttons_.size());
    const Rect area = bounds();
    // While the keyboard is up the box is centred in the room above it, so that its buttons show.
    double bottom = area.height();
    if (Keyboard::isVisible()) {
        // The keyboard's top is converted into this view's coordinates before it is compared with
        // the bottom of the area.
        bottom = std::min(bottom, convertPointFromView({0, Keyboard::frame().minY()}, nullptr).y);
    }
    // Centres the box in the room above bottom but keeps 20 points free at the top when it can.
    // With bottom 480 and height 200: room 280, top 140. With room 30, top is 20. With room -40,
    // top is -20, so the box overflows both edges.
    const double top = std::max(std::min(kTopMargin, bottom - y), (bottom - y) / 2);
    box_->setFrame({(area.width() - kBoxWidth) / 2, top, kBoxWidth, y});
}

void AlertView::observeKeyboard() {
    // The closure captures a weak pointer, so the notification centre does not keep the alert
    // alive.
    const std::weak_ptr<AlertView> weak = std::static_pointer_cast<AlertView>(shared_from_this());
    const auto follow = [weak](const core::Notification& notification) {
        const auto alert = weak.lock();
        if (!alert) {
            return;
        }
        const auto* info = std::any_cast<KeyboardInfo>(&notification.object);
        // The box follows the keyboard with the keyboard's own animation duration when the
        // notification carries KeyboardInfo, and the default duration otherwise.
        View::animate(info ? info->animationDuration : kDefaultAnimationDuration,
                      [&alert] { alert->layoutSubviews(); });
    };
    auto& center = core::NotificationCenter::shared();
    // The tokens are kept so that stopObservingKeyboard can remove both observers.
    keyboardObservers_ = {center.addObserver(weak, Keyboard::kWillShowNotification, follow),
                          center.addObserver(weak, Keyboard::kWillHideNotification, follow)};
}

void AlertView::stopObservingKeyboard() {
    for (const auto token : keyboardObservers_) {
        core::NotificationCenter::shared().removeObserver(token);
    }
    keyboardObservers_.clear();
}

void AlertView::show() {
    assertMainThread();
    // A second show while visible does nothing, so the delegate is not told twice.
    if (visible_) {
        return;
    }
    const auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    if (auto watcher = delegate()) {
        watcher->alertViewWillPresent(*this);
    }
    visible_ = true;
    shownAlerts().push_back(self);
    // With no key window the alert still counts as visible and stays in the list, but it is not
    // put on screen.
    if (auto window = Application::shared().keyWindow()) {
        setFrame(window->bounds());
        window->addSubview(self);
    }
    // Observation starts before the first field takes focus, so any keyboard notification that
    // focus causes is followed.
    observeKeyboard();
    if (!fields_.empty()) {
        fields_.front()->becomeFirstResponder();
    }
    if (auto watcher = delegate()) {
        watcher->alertViewDidPresent(*this);
    }
}

void AlertView::clickButtonAtIndex(int index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) {
        return;
    }
    // Holds the alert alive through the delegate and the callback, either of which may drop the
    // other references.
    const auto keep = shared_from_this();
    if (auto watcher = delegate()) {
        watcher->alertViewClickedButtonAtIndex(*this, index);
    }
    if (onClicked_) {
        onClicked_(*this, index);
    }
    dismissWithClickedButtonIndex(index);
}

// The second parameter is ignored.
void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) {
        return;
    }
    // Needed because the erase below may drop the last other reference to the alert.
    const auto keep = std::static_pointer_cast<AlertView>(shared_from_this());
    if (auto watcher = delegate()) {
        watcher->alertViewWillDismissWithButtonIndex(*this, index);
    }
    // Cleared only after the will-dismiss call, and before anything else, so a repeated dismiss
    // returns early.
    visible_ = false;
    stopObservingKeyboard();
    for (const auto& field : fields_) {
        field->resignFirstResponder();
    }
    removeFromSuperview();
    std::erase(shownAlerts(), keep);
    if (auto watcher = delegate()) {
        watcher->alertViewDidDismissWithButtonIndex(*this, index);
    }
}

// Returns a copy, so callers can iterate while dismissals erase from the list.
std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    return shownAlerts();
}

void AlertView::dismissAll() {
    for (const auto& alert : visibleAlerts()) {
        // The delegate and callback are cleared first, so this dismissal is not reported to them.
        alert->setDelegate({});
        alert->onClicked_ = nullptr;
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex());
    }
}

} // namespace ui
