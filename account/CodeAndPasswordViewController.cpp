/*
 * Builds the form shared by the two code-and-password screens and runs their common checks. The
 * box, the code check and the request are left to subclasses. viewDidLoad builds the form, then
 * makes the view follow the keyboard. buildForm lays every part from one top, so raising the view
 * by kKeyboardShiftY keeps the form visible, and it calls buildBox last. doNext runs acceptsCode,
 * then the emptiness check, then the match check, and calls sendChange only when all three pass.
 */
#include "account/CodeAndPasswordViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/AccountForm.h"
#include "widgets/ScreenNavigationBar.h"

#include <utility>

CodeAndPasswordViewController::CodeAndPasswordViewController(Form form) : form_(std::move(form)) {}

CodeAndPasswordViewController::~CodeAndPasswordViewController() {
    // Drops every notification observation registered under this controller's address before it
    // goes away.
    core::NotificationCenter::shared().removeObserver(static_cast<const void*>(this));
}

void CodeAndPasswordViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    buildForm();
    AccountForm::followKeyboard(*this, kKeyboardShiftY);
}

void CodeAndPasswordViewController::buildForm() {
    const auto self = std::static_pointer_cast<CodeAndPasswordViewController>(shared_from_this());
    const double width = view()->bounds().width();
    // Raised with the keyboard, the whole form stays between the bar and the keyboard.
    const double top = AccountForm::topBelowRaisedBar(kKeyboardShiftY);
    // The passwords sit 104 below top plus the subclass's room. The code row is 54 below top and
    // 40 high, so roomBelowBox 0 leaves a gap of 10.
    const double passwordsTop = top + 104 + form_.roomBelowBox;
    phoneNumber_ = AccountForm::caption({30, top, width - 60, 22}, core::localized(form_.captionKey));
    noticeLabel_ = AccountForm::caption({30, top + 24, width - 60, 22},
                                        core::UserSettings::shared().string("phoneNum").value_or(""));
    // The field gives up the box's width plus 10: it ends at width - 40 - boxWidth and the box
    // starts at width - 30 - boxWidth.
    checkNum_ = AccountForm::field({30, top + 54, width - 70 - form_.boxWidth, 40}, form_.codePlaceholder,
                                   form_.codeKeyboard);
    checkNum_->setDelegate(self);
    checkButton_ =
        std::make_shared<ui::Button>(ui::Rect(width - 30 - form_.boxWidth, top + 54, form_.boxWidth, 40));
    // The box takes no touches; the subclass decides what it shows.
    checkButton_->setUserInteractionEnabled(false);
    passwordTextField_ = AccountForm::field({30, passwordsTop, width - 60, 40}, core::localized("your_pwd"),
                                            ui::KeyboardType::Default, true);
    againPassWord_ = AccountForm::field({30, passwordsTop + 50, width - 60, 40},
                                        core::localized("confirm_pwd"), ui::KeyboardType::Default, true);
    for (const auto& field : {passwordTextField_, againPassWord_})
        field->setDelegate(self);
    nextButton_ =
        AccountForm::actionButton({30, passwordsTop + 106, width - 60, 44}, core::localized("next"));
    nextButton_->addTarget(self, &CodeAndPasswordViewController::doNext, ui::ControlEventTouchUpInside);
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{phoneNumber_, noticeLabel_, checkNum_, checkButton_,
                                                          passwordTextField_, againPassWord_, nextButton_})
        view()->addSubview(part);
    // Called last, so the subclass can place its content against fields that already exist.
    buildBox(top);
}

void CodeAndPasswordViewController::doNext() {
    // Editing ends before the checks, whatever their outcome.
    passwordTextField_->resignFirstResponder();
    againPassWord_->resignFirstResponder();
    // A refusing subclass has already said why, so nothing more is shown here.
    if (!acceptsCode())
        return;
    if (passwordTextField_->text().empty() || againPassWord_->text().empty()) {
        AccountForm::toast(core::localized("pwd_cannot_null"));
        return;
    }
    // An exact text comparison: passwords differing only in case or spaces count as different.
    if (passwordTextField_->text() != againPassWord_->text()) {
        AccountForm::toast(core::localized("pwd_different"));
        return;
    }
    sendChange();
}

void CodeAndPasswordViewController::setviewinfo() {
    // Does nothing when the screen is not in a navigation stack.
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool CodeAndPasswordViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void CodeAndPasswordViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}
