#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/AwaitedRequest.h"
#include "screenkit/SignInScreen.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

class QRCodeViewController;

namespace ui {
class Button;
}

// The sign-in screen, at the bottom of the navigation stack: it signs the parent in ("Login"),
// fetches and stores the account's watches ("GetDeviceList") and pushes a new root container; an
// account without a watch is led to the QR scanner first. It remembers the account name in the
// user settings and the password in the keychain. A sign-in acts once: the reply of a "Login" or a
// watch list that its own failure (a service slower than the client's time-out) or a later attempt
// has already replaced does nothing, so that no second home screen follows the first.
class LoginViewController : public ui::ViewController,
                            public SignInScreen,
                            public WebServiceProtocol,
                            public ui::TextFieldDelegate,
                            public ui::AlertViewDelegate {
public:
    // Request tags.
    static constexpr int kLoginTag = 0;
    static constexpr int kGetDeviceListTag = 1;
    static constexpr int kLinkDeviceCheckTag = 2;
    static constexpr int kLinkDeviceTag = 5;
    // Alert tags.
    static constexpr int kAddEquipmentAlertTag = 0;
    static constexpr int kNamePromptAlertTag = 1;
    // The keychain item of the remembered password.
    static constexpr const char* kPasswordItem = "QVpassword";

    // Set by the forgot-password button, cleared whenever this screen is about to appear; while
    // set, the scanner offers no button for typing the bind number.
    static bool isForgotPasswordFlow;

    LoginViewController();
    ~LoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void login();
    void getDeviceList();
    void doResign();
    void forgotAction();
    void showPassword();

    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // A touch outside the fields ends editing: the keyboard goes and the form comes down again.
    void touchesBegan(const ui::Touches& touches) override;

    const std::shared_ptr<ui::TextField>& userTextfield() const { return userTextfield_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::Button>& loginBtn() const { return loginBtn_; }

private:
    void buildLayout();
    void prefillPassword();
    void finishWaiting();
    void toastMessage(const nlohmann::json& reply);
    void handleLogin(const nlohmann::json& reply, long long code);
    void handleDeviceList(const nlohmann::json& reply, long long code);
    void handleLinkDeviceCheck(const nlohmann::json& reply, long long code);
    // Whether the outcome is of the sign-in's step it waits on; any other request of this screen's
    // is answered whatever came before.
    bool answersItsStep(const WebService& request);
    void openScanner();
    void popScanner(bool animated);
    // On a reply: back to the sign-in form once the scanner is on top again; a screen over it stays.
    void closeScanner();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    std::shared_ptr<ui::TextField> userTextfield_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::Button> forgotButton_;
    std::shared_ptr<ui::Button> resignButton_;
    std::shared_ptr<ui::Button> showPasswordBtn_;
    std::shared_ptr<ui::Button> loginBtn_;
    bool isShow_ = false;
    std::shared_ptr<ui::AlertView> aletView_;
    std::weak_ptr<QRCodeViewController> scanner_;
    // The "Login" or "GetDeviceList" of the sign-in under way.
    AwaitedRequest signingIn_;
};
