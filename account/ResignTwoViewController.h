#pragma once

#include "account/CheckCode.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <array>
#include <memory>
#include <string>

class CheckCodeLinesView;
namespace ui {
class Button;
class Label;
} // namespace ui

// The second step of registration: the parent types back the check code drawn here and the
// password twice; "Register" opens the account, whose sign-in settings are written as sign-in
// writes them, and the third step follows. Main thread only; a failed request shows nothing.
class ResignTwoViewController : public ui::ViewController,
                                public WebServiceProtocol,
                                public ui::TextFieldDelegate {
public:
    static constexpr int kRegisterTag = 3;
    static constexpr double kKeyboardShiftY = -80.0;

    ResignTwoViewController();
    ~ResignTwoViewController() override;

    // The source of the draws (tests give a seeded one); by default CheckCode::systemRandom.
    static void setRandomSource(CheckCode::RandomSource source);

    void viewDidLoad() override;
    void change_codes();
    void checkCode();
    void doNext();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan(const ui::Touches& touches) override;

    const std::string& changeString() const { return changeString_; }
    const std::shared_ptr<ui::TextField>& checkNum() const { return checkNum_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::TextField>& againPassWord() const { return againPassWord_; }
    const std::shared_ptr<ui::Button>& checkButton() const { return checkButton_; }
    const std::array<std::shared_ptr<ui::Label>, CheckCode::kLength>& codeLabels() const { return codeLabels_; }
    const std::shared_ptr<CheckCodeLinesView>& codeLines() const { return codeLines_; }

private:
    void buildForm();

    std::string changeString_;
    std::shared_ptr<ui::TextField> checkNum_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::TextField> againPassWord_;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<ui::Label> phoneNumber_;
    std::shared_ptr<ui::Button> checkButton_;
    std::array<std::shared_ptr<ui::Label>, CheckCode::kLength> codeLabels_;
    std::shared_ptr<CheckCodeLinesView> codeLines_;
    std::shared_ptr<ui::Button> checkCode_;
    std::shared_ptr<ui::Button> nextButton_;
};
