/*
 * Drives the second recovery step on top of the shared code-and-password form. It restyles the
 * form's check button into a resend button that a once-a-second countdown locks, and sends the
 * change with the phone number stored by the first step and the text of its last scan. The timer
 * holds the screen weakly and is stopped before each restart and in the destructor, so at most one
 * timer runs for a screen. Replies go through serviceReplyConvention, whose callback branches on
 * the request tag.
 */
#include "account/ForgetTwoViewController.h"

#include "account/ForgetOneViewController.h"
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/device/Keychain.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"

#include <cstdio>

namespace {
core::UserSettings& defaults() { return core::UserSettings::shared(); }
} // namespace

ForgetTwoViewController::ForgetTwoViewController()
    : CodeAndPasswordViewController(
          {"sent_identifying_password", "输入短信验证码", ui::KeyboardType::NumberPad, 120, 0}) {}

// Invalidates the timer so that the run loop does not keep firing it after the screen is gone.
ForgetTwoViewController::~ForgetTwoViewController() {
    stopCountdown();
}

void ForgetTwoViewController::viewDidLoad() {
    CodeAndPasswordViewController::viewDidLoad();
    startCountdown();
    checkButton_->setBackgroundImage(gfx::Image::named("message_normal"));
    checkButton_->setTitle(core::localized("get_password"));
}

void ForgetTwoViewController::buildBox(double) {
    checkNum_->setFont(ui::Font::systemFont(14)); // room for the whole placeholder
    // Dark on the light grey of the counting button; its end turns it light on the deep green.
    checkButton_->setTitleColor(gfx::Color::fromRGB255(68, 72, 76));
    checkButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    const auto self = std::static_pointer_cast<ForgetTwoViewController>(shared_from_this());
    checkButton_->addTarget(self, &ForgetTwoViewController::checkNumber, ui::ControlEventTouchUpInside);
}

void ForgetTwoViewController::startCountdown() {
    // Stopping first means a restart after a successful resend never leaves two timers lowering
    // the same time_.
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

// Each tick lowers time_ first: starting from 60, the button reads "(59s)" after one second and
// "(0s)" after sixty; the sixty-first tick reaches -1, stops the timer and turns the button back
// into an enabled resend button.
void ForgetTwoViewController::loadTimer() {
    --time_;
    // Disabled on every tick, so the button cannot be tapped while the count runs.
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

// The resend carries the stored phone number alone, without the scanned text.
void ForgetTwoViewController::checkNumber() {
    ServiceActions::forgotCheck(defaults().string("phoneNum"))
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kResendTag);
}

// Sends the typed code and the confirmed password together with the phone number and scanned text
// kept by the first step.
void ForgetTwoViewController::sendChange() {
    ServiceActions::forgot(defaults().string("phoneNum"), checkNum_->text(), againPassWord_->text(),
                           ForgetOneViewController::scannedSerialNumber)
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kForgotTag);
}

void ForgetTwoViewController::WebServiceGetCompleted(WebService& request) {
    serviceReplyConvention(request, *this, [this, &request](const ServiceReply&) {
        // A resend's success toasts and restarts the countdown from 60.
        if (request.tag() == kResendTag) {
            AccountForm::toast(core::localized("ver_code_your_phone_please_find"));
            startCountdown();
        } else if (request.tag() == kForgotTag) {
            stopCountdown();
            // Resets the count, so time() reads 60 again after the change.
            time_ = kCountdownSeconds;
            // The remembered password is the forgotten one: the next start must not offer it.
            device::Keychain::remove(LoginViewController::kPasswordItem);
            AccountForm::toast(core::localized("edit_suc_login"));
            returnToSignIn(*this);
        }
    });
}
