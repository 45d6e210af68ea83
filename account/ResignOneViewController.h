#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

// The first step of registration: the phone number typed twice, checked by the service
// ("RegisterCheck"); a number that may open an account leads to the second step. Opened by the
// sign-in screen with reforType 0. Main thread only; a failed request shows nothing.
class ResignOneViewController : public ui::ViewController,
                                public WebServiceProtocol,
                                public ui::TextFieldDelegate {
public:
    static constexpr int kRegisterCheckTag = 0;
    static constexpr std::size_t kPhoneNumberLength = 11;

    ResignOneViewController();
    ~ResignOneViewController() override;

    // The phone code of a number: the MD5 of its UTF-8 bytes as 32 lowercase hexadecimal digits.
    static std::string md5(const std::string& text);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void doNext();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan(const ui::Touches& touches) override;

    const std::shared_ptr<ui::TextField>& phoneNumberTextField() const { return phoneNumberTextField_; }
    const std::shared_ptr<ui::TextField>& phoneNumberTwoTextField() const { return phoneNumberTwoTextField_; }
    const std::shared_ptr<ui::Label>& listLabel() const { return listLabel_; }

private:
    std::shared_ptr<ui::TextField> phoneNumberTextField_;
    std::shared_ptr<ui::TextField> phoneNumberTwoTextField_;
    std::shared_ptr<ui::Label> phone_Label_;
    std::shared_ptr<ui::Label> phonetwo_Label_;
    std::shared_ptr<ui::Label> listLabel_;
    std::shared_ptr<ui::Button> next_Btn_;
};
