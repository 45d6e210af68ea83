#pragma once

#include "account/CodeAndPasswordViewController.h"

#include <memory>

namespace core {
class Timer;
}

// The second step of password recovery: the code the service sent by short message and the new
// password twice ("Forgot"). The code can be sent again once a 60-second countdown has run out; a
// successful resend starts the countdown again. A successful change returns to the sign-in screen
// and forgets the remembered password. Main thread only (the countdown runs on the main loop); a
// failed request shows nothing.
class ForgetTwoViewController : public CodeAndPasswordViewController {
public:
    static constexpr int kResendTag = 1;
    static constexpr int kForgotTag = 4;
    static constexpr int kCountdownSeconds = 60;

    ForgetTwoViewController();
    ~ForgetTwoViewController() override;

    void viewDidLoad() override;
    void loadTimer();
    void checkNumber();

    void WebServiceGetCompleted(WebService& request) override;

    int time() const { return time_; }

private:
    void buildBox(double top) override;
    void sendChange() override;
    void startCountdown();
    void stopCountdown();

    std::shared_ptr<core::Timer> timer_;
    int time_ = kCountdownSeconds;
};
