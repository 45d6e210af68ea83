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

// The second step of registration and of password recovery, as far as they are one form: a caption
// with the phone number beneath, the code field beside a box, the new password twice and "next",
// raised with the keyboard. "next" asks for both passwords and the same twice before the screen sends
// its request. What the box holds, how the typed code is checked and what the request is and does are
// each screen's own. Main thread only.
class CodeAndPasswordViewController : public ui::ViewController,
                                      public WebServiceProtocol,
                                      public ui::TextFieldDelegate {
public:
    static constexpr double kKeyboardShiftY = -80.0;

    ~CodeAndPasswordViewController() override;

    void viewDidLoad() override;
    void doNext();
    void setviewinfo();

    bool textFieldShouldReturn(ui::TextField& textField) override;
    void touchesBegan(const ui::Touches& touches) override;

    const std::shared_ptr<ui::TextField>& checkNum() const { return checkNum_; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
    const std::shared_ptr<ui::TextField>& againPassWord() const { return againPassWord_; }
    const std::shared_ptr<ui::Button>& checkButton() const { return checkButton_; }

protected:
    // How the two screens' forms differ: the caption's key, the code field's placeholder and keyboard,
    // the box's width (the field gives it the room) and the room left beneath the box for what the
    // screen lays there.
    struct Form {
        std::string captionKey;
        std::string codePlaceholder;
        ui::KeyboardType codeKeyboard;
        double boxWidth;
        double roomBelowBox;
    };

    explicit CodeAndPasswordViewController(Form form);

    // Fills the box (and the room beneath it) once the form is built; top is the form's top.
    virtual void buildBox(double top) = 0;
    // Whether "next" may go on with the typed code; a screen that refuses it says why itself.
    virtual bool acceptsCode() { return true; }
    // Sends the screen's request once both passwords are typed and the same.
    virtual void sendChange() = 0;

    std::shared_ptr<ui::TextField> checkNum_;
    std::shared_ptr<ui::TextField> passwordTextField_;
    std::shared_ptr<ui::TextField> againPassWord_;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<ui::Label> phoneNumber_;
    std::shared_ptr<ui::Button> checkButton_;
    std::shared_ptr<ui::Button> nextButton_;

private:
    void buildForm();

    Form form_;
};
