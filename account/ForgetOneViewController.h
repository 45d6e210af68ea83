#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <optional>
#include <string>

class QRCodeViewController;
namespace ui {
class Button;
class Label;
} // namespace ui

// The first step of password recovery: the account's phone number, then a scan of the QR code of a
// watch bound to it; the service checks the pair ("ForgotCheck") and sends a code by short message,
// and the second step follows. Opened by the sign-in and the change-password screens with reforType
// 1 and the forgot-password flag set. Main thread only; a failed request shows nothing.
class ForgetOneViewController : public ui::ViewController,
                                public WebServiceProtocol,
                                public ui::TextFieldDelegate {
public:
    static constexpr int kForgotCheckTag = 1;
    static constexpr std::size_t kPhoneNumberLength = 11;

    // The text of the last code scanned on a recovery screen, exactly as read; sent as
    // "SerialNumber" by both steps.
    static std::optional<std::string> scannedSerialNumber;

    // Pushes the recovery's first step onto the opener's navigation stack, with reforType 1 and the
    // forgot-password flag set.
    static void openFrom(ui::ViewController& opener);

    ForgetOneViewController();
    ~ForgetOneViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void doNext();
    void ForgetshowAddView();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan(const ui::Touches& touches) override;

    const std::shared_ptr<ui::TextField>& phoneNumberTextField() const { return phoneNumberTextField_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);

    // The scanner that read the last code; it stays in the stack under the next step.
    std::shared_ptr<QRCodeViewController> vc_;
    std::shared_ptr<ui::TextField> phoneNumberTextField_;
    std::shared_ptr<ui::Label> phone_Label_;
    std::shared_ptr<ui::Label> listLabel_;
    std::shared_ptr<ui::Button> next_Btn_;
};
