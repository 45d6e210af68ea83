/*
 * Builds a form with three fields for the old, new and repeated password, eye buttons that show or
 * hide the two new entries, a link to the forgotten-password flow and a finish button. Finish
 * checks that the two new entries match, then sends the change. The answer arrives in
 * WebServiceGetCompleted: success or an invalid sign-in leads back to sign-in, and any other code
 * is shown as a toast.
 */
#include "account/ChangePasswordViewController.h"

#include "account/ForgetOneViewController.h"
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/device/Keychain.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kFieldHeight = 40;
constexpr double kEyeSide = 28;

core::UserSettings& defaults() { return core::UserSettings::shared(); }

std::shared_ptr<ui::TextField> passwordField(const ui::Rect& frame, const std::string& placeholder) {
    return AccountForm::field(frame, placeholder, ui::KeyboardType::Default, true);
}

} // namespace

ChangePasswordViewController::ChangePasswordViewController() = default;
ChangePasswordViewController::~ChangePasswordViewController() = default;

void ChangePasswordViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    ScreenNavigationBar::apply(*this);
    // Both eye states start as hidden, so the first tap on each eye shows its entry.
    ishow1_ = false;
    ishow2_ = false;
    buildForm();
}

void ChangePasswordViewController::buildForm() {
    // The screen targets its own buttons and fields through a shared pointer, so something must
    // own it by one before the view loads.
    const auto self = std::static_pointer_cast<ChangePasswordViewController>(shared_from_this());
    const double width = view()->bounds().width();
    const double fieldWidth = width - 60;
    // The fields stand 50 points apart from y 90, with 30-point side margins; in a 320-point view
    // each field is 260 wide.
    oldPasswordTextField_ = passwordField({30, 90, fieldWidth, kFieldHeight}, core::localized("old_pwd"));
    passwordTextField_ = passwordField({30, 140, fieldWidth, kFieldHeight}, core::localized("new_pwd"));
    againPasswordTextField_ = passwordField({30, 190, fieldWidth, kFieldHeight}, core::localized("confirm_pwd"));
    for (const auto& field : {oldPasswordTextField_, passwordTextField_, againPasswordTextField_}) {
        field->setDelegate(self);
        view()->addSubview(field);
    }

    // Each eye is its field's right view, as on the sign-in screen: the field keeps its text clear of it.
    showPass1_ = std::make_shared<ui::Button>(ui::Rect(0, 0, kEyeSide, kEyeSide));
    showPass1_->addTarget(self, &ChangePasswordViewController::showPass1, ui::ControlEventTouchUpInside);
    showPass2_ = std::make_shared<ui::Button>(ui::Rect(0, 0, kEyeSide, kEyeSide));
    showPass2_->addTarget(self, &ChangePasswordViewController::showPass2, ui::ControlEventTouchUpInside);
    for (const auto& eye : {showPass1_, showPass2_})
        eye->setBackgroundImage(gfx::Image::named("remember_icon_normal"));
    passwordTextField_->setRightView(showPass1_);
    againPasswordTextField_->setRightView(showPass2_);

    forgetPasswordButton_ = std::make_shared<ui::Button>(ui::Rect(30, 236, fieldWidth, 30));
    forgetPasswordButton_->setTitle(core::localized("forget_password"));
    forgetPasswordButton_->setTitleColor(gfx::Color::fromRGB255(93, 0, 96));
    forgetPasswordButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    forgetPasswordButton_->addTarget(self, &ChangePasswordViewController::forgotAction,
                                     ui::ControlEventTouchUpInside);
    view()->addSubview(forgetPasswordButton_);

    finishButton_ = AccountForm::actionButton({30, 280, fieldWidth, 44}, core::localized("finish"));
    finishButton_->addTarget(self, &ChangePasswordViewController::finishAction, ui::ControlEventTouchUpInside);
    view()->addSubview(finishButton_);
}

void ChangePasswordViewController::toggle(ui::TextField& field, ui::Button& eye, bool& shown) {
    // The state before the tap decides: when not shown, secure entry is turned off and the
    // open-eye picture is set, then the flag flips, and a second tap reverses both.
    field.setSecureTextEntry(shown);
    eye.setBackgroundImage(gfx::Image::named(shown ? "remember_icon_normal" : "remember_icon"));
    shown = !shown;
}

void ChangePasswordViewController::showPass1() { toggle(*passwordTextField_, *showPass1_, ishow1_); }

void ChangePasswordViewController::showPass2() { toggle(*againPasswordTextField_, *showPass2_, ishow2_); }

void ChangePasswordViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ChangePasswordViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void ChangePasswordViewController::touchesBegan(const ui::Touches&) { view()->endEditing(true); }

void ChangePasswordViewController::finishAction() {
    // Only the two new entries are compared before sending, so two equal empty entries pass this
    // check.
    if (passwordTextField_->text() != againPasswordTextField_->text()) {
        AccountForm::toast(core::localized("pwd_different"));
        return;
    }
    // The answer comes back to WebServiceGetCompleted under kChangePasswordTag.
    ServiceActions::changePassword(oldPasswordTextField_->text(), passwordTextField_->text())
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kChangePasswordTag);
}

void ChangePasswordViewController::forgotAction() { ForgetOneViewController::openFrom(*this); }

void ChangePasswordViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // An answer that cannot be read is dropped with no message.
    if (!reply)
        return;
    switch (reply->code) {
    case ServiceReply::kSuccess:
        // loginType is reset to 0 before leaving for sign-in.
        defaults().set("loginType", 0);
        // The remembered password is the old one: the next start must not offer it.
        device::Keychain::remove(LoginViewController::kPasswordItem);
        leaveForSignIn(core::localized("edit_suc"), 2.0, reply->message);
        break;
    case ServiceReply::kSignInInvalid:
        // An invalid sign-in also ends at sign-in, with a longer first toast, and the remembered
        // password is kept.
        leaveForSignIn(core::localized("abnormal_login"), 3.0, reply->message);
        break;
    default:
        // Any other code keeps the form as typed and shows the service's message for three
        // seconds.
        AccountForm::toast(reply->message, 3.0);
        break;
    }
}

void ChangePasswordViewController::leaveForSignIn(const std::string& firstToast, double firstSeconds,
                                                  const std::string& message) {
    // The first toast is shown before the screen goes back to sign-in and the service's message
    // after it, so the two appear in that order.
    AccountForm::toast(firstToast, firstSeconds);
    returnToSignIn(*this);
    AccountForm::toast(message, 3.0);
}
