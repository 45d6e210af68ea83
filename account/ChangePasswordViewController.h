#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}

// The signed-in parent replaces the account's password: the current one and the new one twice,
// sent as "ChangePassword"; a success returns to the sign-in screen with an empty password field
// and forgets the remembered password. Its forgot-password button leads into recovery as the
// sign-in screen's does. Pushed by the application settings; main thread only, and a failed
// request shows nothing.
class ChangePasswordViewController : public ui::ViewController,
                                     public WebServiceProtocol,
                                     public ui::TextFieldDelegate {
public:
    static constexpr int kChangePasswordTag = 0;

    ChangePasswordViewController();
    ~ChangePasswordViewController() override;

    void viewDidLoad() override;
    void finishAction();
    void forgotAction();
    void showPass1();
    void showPass2();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan(const ui::Touches& touches) override;

    const std::shared_ptr<ui::TextField>& oldPasswordTextField() const { return oldPasswordTextField_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::TextField>& againPasswordTextField() const { return againPasswordTextField_; }
    const std::shared_ptr<ui::Button>& showPass1Button() const { return showPass1_; }
    const std::shared_ptr<ui::Button>& showPass2Button() const { return showPass2_; }

private:
    void buildForm();
    void toggle(ui::TextField& field, ui::Button& eye, bool& shown);
    // Toasts the first text, returns to the sign-in screen, then toasts the service's message.
    void leaveForSignIn(const std::string& firstToast, double firstSeconds, const std::string& message);

    std::shared_ptr<ui::TextField> oldPasswordTextField_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::TextField> againPasswordTextField_;
    std::shared_ptr<ui::Button> forgetPasswordButton_;
    std::shared_ptr<ui::Button> finishButton_;
    std::shared_ptr<ui::Button> showPass1_;
    std::shared_ptr<ui::Button> showPass2_;
    bool ishow1_ = false;
    bool ishow2_ = false;
};
