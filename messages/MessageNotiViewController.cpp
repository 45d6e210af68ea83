/*
 * Shows three notification switches taken from the user settings and saves them through the
 * service. addRow builds each caption and switch from a settings key, save sends the three switch
 * states, and WebServiceGetCompleted writes the settings back only when the service accepts, then
 * closes the screen through closing_. What is sent comes from the switches, not the settings, so
 * the stored values change only after a successful reply.
 */
#include "messages/MessageNotiViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kRowHeight = 50;
constexpr double kTopInset = 64;

// Every read and write here goes to the one shared settings store.
core::UserSettings& defaults() { return core::UserSettings::shared(); }

// Settings are kept as the text "1" or "0"; addRow treats only 1 as on, so a missing or other
// value shows off.
const char* switchText(const ui::Switch& control) { return control.isOn() ? "1" : "0"; }

} // namespace

void MessageNotiViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    // Rows are kRowHeight apart from y 74: 74, 124 and 174. The button at 64 + 30 + 150 = 244 sits
    // 20 points under the last row's bottom at 224.
    on3_ = addRow(kTopInset + 10, "receive_new_message", "Notification", receive_new_message_);
    on1_ = addRow(kTopInset + 10 + kRowHeight, "phone_sound", "NotificationSound", sound_Label_);
    on2_ = addRow(kTopInset + 10 + 2 * kRowHeight, "phone_vibrate", "NotificationVibration", ord_Label_);

    const double width = view()->bounds().width();
    save_Btn_ = std::make_shared<ui::Button>(ui::Rect(30, kTopInset + 30 + 3 * kRowHeight, width - 60, 44));
    save_Btn_->setBackgroundColor(ScreenNavigationBar::actionColor());
    save_Btn_->layer().setCornerRadius(6);
    save_Btn_->setTitleColor(gfx::Color::white());
    save_Btn_->setTitle(core::localized("save"));
    save_Btn_->addTarget(std::static_pointer_cast<MessageNotiViewController>(shared_from_this()),
                         &MessageNotiViewController::save, ui::ControlEventTouchUpInside);
    view()->addSubview(save_Btn_);
}

std::shared_ptr<ui::Switch> MessageNotiViewController::addRow(double y, const std::string& captionKey,
                                                              const char* setting,
                                                              std::shared_ptr<ui::Label>& caption) {
    const double width = view()->bounds().width();
    caption = std::make_shared<ui::Label>(ui::Rect(15, y, width - 100, kRowHeight));
    caption->setFont(ui::Font::systemFont(15));
    caption->setText(core::localized(captionKey));
    view()->addSubview(caption);
    // A 51 by 31 switch, centred in the 50-point row at y + 9.5, with 15 points of right margin.
    auto control = std::make_shared<ui::Switch>(ui::Rect(width - 66, y + (kRowHeight - 31) / 2, 51, 31));
    control->setOn(defaults().integer(setting) == 1);
    control->setOnTintColor(ScreenNavigationBar::tintColor());
    view()->addSubview(control);
    return control;
}

void MessageNotiViewController::viewDidAppear(bool) {
    // closing_ is told each time the screen appears; it is the same object that closes the screen
    // after a successful save.
    closing_.screenDidAppear(*this);
}

void MessageNotiViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void MessageNotiViewController::save() {
    // The order sent is receiving, sound, vibration, which is on3_, on1_, on2_.
    ServiceActions::updateNotification(on3_->isOn(), on1_->isOn(), on2_->isOn())
        .send(std::static_pointer_cast<MessageNotiViewController>(shared_from_this()), kUpdateNotificationTag);
}

void MessageNotiViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    // The settings take the switch states as they are when the reply arrives.
    if (reply->code == ServiceReply::kSuccess) {
        defaults().set("NotificationSound", switchText(*on1_));
        defaults().set("NotificationVibration", switchText(*on2_));
        defaults().set("Notification", switchText(*on3_));
        ui::kit::Toast::show(core::localized("edit_suc"), 1.0, kToastOffset);
        closing_.pop(*this);
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        // An ended sign-in shows two toasts: this one, then the reply's own message.
        ui::kit::Toast::show(core::localized("abnormal_login"), 3.0, kToastOffset);
        returnToSignIn(*this);
    }
    // This runs for every parsed reply, so a success also shows the service's message after
    // "edit_suc".
    ui::kit::Toast::show(reply->message, 1.0, kToastOffset);
}
