/*
 * Builds the feedback form and sends its text to the service. viewDidLoad lays out a rounded text
 * view with a separate placeholder label drawn over it, a send button and a "my feedback" bar
 * button. The text view's delegate callbacks keep the text within kMaxLength UTF-16 units and show
 * the placeholder only while the text is empty. sendFeedback posts the text with this screen as
 * delegate, and WebServiceGetCompleted clears the form on success, returns to sign-in on an ended
 * session and toasts each parsed reply.
 */
#include "messages/FeedbackViewController.h"

#include "messages/MyFeedbackViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

namespace {
// Every frame is placed from this offset: the text view 10 below it, the placeholder 16 below, and
// the send button 230 below, which leaves 20 points under the 200-high text view.
constexpr double kTopInset = 64;
} // namespace

void FeedbackViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    ScreenNavigationBar::apply(*this);
    // The same shared pointer serves as button target and text view delegate, so the controller
    // must already be owned by a shared_ptr when the view loads.
    const auto self = std::static_pointer_cast<FeedbackViewController>(shared_from_this());

    auto mine = std::make_shared<ui::Button>(ui::Rect(0, 0, 80, 30));
    mine->setTitle(kMyFeedbackTitle);
    // A dark orange: the bar's green under a light one reads at 1.06:1.
    mine->setTitleColor(gfx::Color::fromRGB255(150, 60, 0));
    mine->titleLabel()->setFont(ui::Font::systemFont(16));
    mine->addTarget(self, &FeedbackViewController::myfeed, ui::ControlEventTouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(mine));

    const double width = view()->bounds().width();
    textView_ = std::make_shared<ui::TextView>(ui::Rect(10, kTopInset + 10, width - 20, 200));
    textView_->setBackgroundColor(gfx::Color::white());
    textView_->layer().setCornerRadius(6);
    textView_->setFont(ui::Font::systemFont(15));
    textView_->setDelegate(self);
    view()->addSubview(textView_);
    // The label sits 8 points in and 6 down from the text view's corner, with 8 points spare on
    // each side, so it reads as text inside the view.
    label_ = std::make_shared<ui::Label>(ui::Rect(18, kTopInset + 16, width - 36, 20));
    label_->setFont(ui::Font::systemFont(15));
    label_->setTextColor(ui::kSecondaryText);
    label_->setText(kPlaceholder);
    // Touches on the placeholder fall through to the text view beneath, so tapping it still starts
    // editing.
    label_->setUserInteractionEnabled(false);
    view()->addSubview(label_);

    sendButton_ = std::make_shared<ui::Button>(ui::Rect(30, kTopInset + 230, width - 60, 44));
    sendButton_->setBackgroundColor(ScreenNavigationBar::actionColor());
    sendButton_->layer().setCornerRadius(6);
    sendButton_->setTitleColor(gfx::Color::white());
    sendButton_->setTitle(core::localized("submit"));
    sendButton_->addTarget(self, &FeedbackViewController::sendFeedback, ui::ControlEventTouchUpInside);
    view()->addSubview(sendButton_);
}

// The bar is shown and re-tinted on every appearance, not only on first load.
void FeedbackViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void FeedbackViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// A new list screen is pushed on each tap; without a navigation controller the tap does nothing.
void FeedbackViewController::myfeed() {
    auto list = std::make_shared<MyFeedbackViewController>();
    list->setTitle(kMyFeedbackTitle);
    if (const auto navigation = navigationController())
        navigation->pushViewController(list, true);
}

// Example: with 398 units kept and "abcd" typed, 398 + 4 passes 400 while 398 is below it, so the
// prefix of 2 units, "ab", is spliced in by hand and false is returned. If only 1 unit is free and
// the text is a two-unit emoji, the prefix is empty and the edit is refused.
bool FeedbackViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView,
                                                                            ui::TextRange range,
                                                                            const std::string& text) {
    const std::size_t kept = core::utf16Length(textView.text()) - range.length;
    if (kept + core::utf16Length(text) <= kMaxLength)
        return true;
    if (kept >= kMaxLength)
        return false;
    // What fits, cut at a character's edge: an emoji is never split into half a pair.
    const std::string fitting = core::utf16Prefix(text, kMaxLength - kept);
    if (fitting.empty())
        return false;
    const std::string& current = textView.text();
    // Range positions count UTF-16 units but std::string indexes bytes, so each bound becomes the
    // byte size of the prefix that ends there.
    const std::size_t start = core::utf16Prefix(current, range.location).size();
    const std::size_t end = core::utf16Prefix(current, range.location + range.length).size();
    textView.setText(current.substr(0, start) + fitting + current.substr(end));
    // Because the view's own edit is refused, nothing else updates the placeholder, so it is
    // updated here by hand.
    textViewDidChange(textView);
    return false;
}

void FeedbackViewController::textViewDidChange(ui::TextView& textView) {
    // The placeholder is emptied rather than hidden, and it comes back as soon as the text is
    // empty again.
    label_->setText(textView.text().empty() ? kPlaceholder : "");
}

void FeedbackViewController::sendFeedback() {
    // The keyboard is closed before sending; the text goes as it stands, even when empty.
    textView_->resignFirstResponder();
    ServiceActions::feedback(textView_->text())
        .send(std::static_pointer_cast<FeedbackViewController>(shared_from_this()), kFeedbackTag);
}

// An unreadable reply ends here with no toast. A readable one is toasted even after success or a
// redirect to sign-in, and on success the emptied text brings back the placeholder through
// textViewDidChange.
void FeedbackViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess) {
        textView_->setText("");
        textViewDidChange(*textView_);
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        returnToSignIn(*this);
    }
    AccountForm::toastMessage(*reply);
}
