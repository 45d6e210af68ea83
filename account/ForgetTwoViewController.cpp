#include "account/ForgetTwoViewController.h"

#include "account/AccountForm.h"
#include "account/ForgetOneViewController.h"
#include "account/LoginViewController.h"
#include "location/ServiceReplyConvention.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/device/Keychain.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

#include <cstdio>

namespace {
core::UserSettings& defaults() { return core::UserSettings::shared(); }
} // namespace

ForgetTwoViewController::ForgetTwoViewController() = default;

ForgetTwoViewController::~ForgetTwoViewController() {
    core::NotificationCenter::shared().removeObserver(static_cast<const void*>(this));
    stopCountdown();
}

void ForgetTwoViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    buildForm();
    AccountForm::followKeyboard(*this, kKeyboardShiftY);
    startCountdown();
    checkButton_->setBackgroundImage(gfx::Image::named("message_normal"));
    checkButton_->setTitle(core::localized("get_password"));
}

void ForgetTwoViewController::buildForm() {
    const auto self = std::static_pointer_cast<ForgetTwoViewController>(shared_from_this());
    const double width = view()->bounds().width();
    phoneNumber_ = AccountForm::caption({30, 80, width - 60, 22}, core::localized("sent_identifying_password"));
    noticeLabel_ = AccountForm::caption({30, 104, width - 60, 22}, defaults().string("phoneNum").value_or(""));
    checkNum_ = AccountForm::field({30, 134, width - 190, 40}, "输入短信验证码", ui::KeyboardType::NumberPad);
    checkNum_->setFont(ui::Font::systemFont(14)); // room for the whole placeholder
    checkNum_->setDelegate(self);
    checkButton_ = std::make_shared<ui::Button>(ui::Rect(width - 150, 134, 120, 40));
    // Dark on the light grey of the counting button; its end turns it light on the deep green.
    checkButton_->setTitleColor(gfx::Color::fromRGB255(68, 72, 76));
    checkButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    checkButton_->setUserInteractionEnabled(false);
    checkButton_->addTarget(self, &ForgetTwoViewController::checkNumber, ui::ControlEventTouchUpInside);
    passwordTextField_ = AccountForm::field({30, 184, width - 60, 40}, core::localized("your_pwd"),
                                            ui::KeyboardType::Default, true);
    againPassWord_ = AccountForm::field({30, 234, width - 60, 40}, core::localized("confirm_pwd"),
                                        ui::KeyboardType::Default, true);
    for (const auto& field : {passwordTextField_, againPassWord_})
        field->setDelegate(self);
    nextButton_ = AccountForm::actionButton({30, 290, width - 60, 44}, core::localized("next"));
    nextButton_->addTarget(self, &ForgetTwoViewController::doNext, ui::ControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             phoneNumber_, noticeLabel_, checkNum_, checkButton_, passwordTextField_, againPassWord_, nextButton_})
        view()->addSubview(part);
}

void ForgetTwoViewController::startCountdown() {
    stopCountdown();
    time_ = kCountdownSeconds;
    // Held weakly: a screen that has gone needs no countdown.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    timer_ = core::Timer::scheduledTimer(1.0, true, [weakSelf](core::Timer& timer) {
        if (const auto self = std::static_pointer_cast<ForgetTwoViewController>(weakSelf.lock()))
            self->loadTimer();
        else
            timer.invalidate();
    });
}

void ForgetTwoViewController::stopCountdown() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ForgetTwoViewController::loadTimer() {
    --time_;
    checkButton_->setUserInteractionEnabled(false);
    char title[96];
    std::snprintf(title, sizeof title, "%s(%ds)", core::localized("get_code").c_str(), time_);
    checkButton_->setTitle(title);
    if (time_ <= -1) {
        stopCountdown();
        checkButton_->setTitle(core::localized("get_code"));
        checkButton_->setTitleColor(gfx::Color::fromRGB255(255, 204, 102));
        checkButton_->setBackgroundImage(gfx::Image::named("login_button"));
        checkButton_->setUserInteractionEnabled(true);
    }
}

void ForgetTwoViewController::checkNumber() {
    ServiceActions::forgotCheck(defaults().string("phoneNum"))
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kResendTag);
}

void ForgetTwoViewController::doNext() {
    passwordTextField_->resignFirstResponder();
    againPassWord_->resignFirstResponder();
    if (passwordTextField_->text().empty() || againPassWord_->text().empty()) {
        AccountForm::toast(core::localized("pwd_cannot_null"));
        return;
    }
    if (passwordTextField_->text() != againPassWord_->text()) {
        AccountForm::toast(core::localized("pwd_different"));
        return;
    }
    ServiceActions::forgot(defaults().string("phoneNum"), checkNum_->text(), againPassWord_->text(),
                           ForgetOneViewController::scannedSerialNumber)
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kForgotTag);
}

void ForgetTwoViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ForgetTwoViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void ForgetTwoViewController::touchesBegan(const ui::Touches&) { view()->endEditing(true); }

void ForgetTwoViewController::WebServiceGetCompleted(WebService& request) {
    serviceReplyConvention(request, *this, [this, &request](const ServiceReply&) {
        if (request.tag() == kResendTag) {
            AccountForm::toast(core::localized("ver_code_your_phone_please_find"));
            startCountdown();
        } else if (request.tag() == kForgotTag) {
            stopCountdown();
            time_ = kCountdownSeconds;
            // The remembered password is the forgotten one: the next start must not offer it.
            device::Keychain::remove(LoginViewController::kPasswordItem);
            AccountForm::toast(core::localized("edit_suc_login"));
            returnToSignIn(*this);
        }
    });
}
