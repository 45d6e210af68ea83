#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>

namespace core {
class Timer;
}
namespace ui {
class Button;
class Label;
} // namespace ui

// The second step of password recovery: the code the service sent by short message and the new
// password twice ("Forgot"). The code can be sent again once a 60-second countdown has run out; a
// successful resend starts the countdown again. A successful change returns to the sign-in screen
// and forgets the remembered password. Main thread only (the countdown runs on the main loop); a
// failed request shows nothing.
class ForgetTwoViewController : public ui::ViewController,
                                public WebServiceProtocol,
                                public ui::TextFieldDelegate {
public:
    static constexpr int kResendTag = 1;
    static constexpr int kForgotTag = 4;
    static constexpr int kCountdownSeconds = 60;
    static constexpr double kKeyboardShiftY = -80.0;

    ForgetTwoViewController();
    ~ForgetTwoViewController() override;

    void viewDidLoad() override;
    void loadTimer();
    void checkNumber();
    void doNext();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan(const ui::Touches& touches) override;

    const std::shared_ptr<ui::TextField>& checkNum() const { return checkNum_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::TextField>& againPassWord() const { return againPassWord_; }
    const std::shared_ptr<ui::Button>& checkButton() const { return checkButton_; }
    int time() const { return time_; }

private:
    void buildForm();
    void startCountdown();
    void stopCountdown();

    std::shared_ptr<core::Timer> timer_;
    int time_ = kCountdownSeconds;
    std::shared_ptr<ui::TextField> checkNum_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::TextField> againPassWord_;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<ui::Label> phoneNumber_;
    std::shared_ptr<ui::Button> checkButton_;
    std::shared_ptr<ui::Button> nextButton_;
};
