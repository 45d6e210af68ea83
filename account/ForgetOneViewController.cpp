/*
 * Runs the first recovery step: a phone number of exactly eleven UTF-16 units, then a scan whose
 * text goes to the service with the number as ForgotCheck. The scan callback holds the screen
 * weakly, keeps the scanner and stores the scanned text in the class-wide scannedSerialNumber,
 * which the second step sends on. The reply decides the path: code 1 stores phoneNum and pushes
 * the second step, code 0 returns to sign-in, and codes 3 and -2 push a fresh first step. Every
 * reply with the check's tag except code 1 shows its message.
 */
#include "account/ForgetOneViewController.h"

#include "account/ForgetTwoViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

// Shared by every recovery screen and overwritten by each scan, so the second step sends the text
// of the latest one.
std::optional<std::string> ForgetOneViewController::scannedSerialNumber;

namespace {
core::UserSettings& defaults() { return core::UserSettings::shared(); }
} // namespace

// Sets reforType to 1 before the screen is built, so that its viewDidLoad hides the registration
// note; with no navigation controller the screen is built but never shown.
void ForgetOneViewController::openFrom(ui::ViewController& opener) {
    defaults().set("reforType", 1);
    LoginViewController::isForgotPasswordFlow = true;
    auto screen = std::make_shared<ForgetOneViewController>();
    screen->setTitle(core::localized("forget_password"));
    if (const auto navigation = opener.navigationController())
        navigation->pushViewController(screen, true);
}

ForgetOneViewController::ForgetOneViewController() = default;
ForgetOneViewController::~ForgetOneViewController() = default;

void ForgetOneViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    // The field's delegate and the button's target need the screen as a shared pointer, which
    // shared_from_this only gives once something owns it.
    const auto self = std::static_pointer_cast<ForgetOneViewController>(shared_from_this());
    const double width = view()->bounds().width();
    phone_Label_ = AccountForm::caption({30, 84, width - 60, 24}, core::localized("input_reg_num"));
    phoneNumberTextField_ = AccountForm::field({30, 112, width - 60, 40}, "", ui::KeyboardType::NumberPad);
    phoneNumberTextField_->setDelegate(self);
    listLabel_ = AccountForm::caption({30, 160, width - 60, 40}, core::localized("PS_reg"));
    listLabel_->setNumberOfLines(2);
    // The note shows only when reforType is not 1, so a screen opened through openFrom never shows
    // it.
    listLabel_->setHidden(defaults().integer("reforType") == 1);
    next_Btn_ = AccountForm::actionButton({30, 210, width - 60, 44}, core::localized("next"));
    next_Btn_->addTarget(self, &ForgetOneViewController::doNext, ui::ControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{phone_Label_, phoneNumberTextField_,
                                                                             listLabel_, next_Btn_})
        view()->addSubview(part);
}

void ForgetOneViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

// Pops this screen off its navigation stack.
void ForgetOneViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ForgetOneViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void ForgetOneViewController::touchesBegan(const ui::Touches&) { view()->endEditing(true); }

void ForgetOneViewController::doNext() {
    phoneNumberTextField_->resignFirstResponder();
    // Counts UTF-16 units, not bytes: an eleven-digit number passes, while a ten-digit one gets a
    // toast and no scanner opens.
    if (core::utf16Length(phoneNumberTextField_->text()) != kPhoneNumberLength) {
        AccountForm::toast(core::localized("input_right_no"));
        return;
    }
    ForgetshowAddView();
}

void ForgetOneViewController::ForgetshowAddView() {
    // Held weakly, so the scanner's callback does nothing once this screen has gone.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    QRCodeViewController::openFrom(
        *this, core::localized("scans"), std::nullopt,
        [weakSelf](QRCodeViewController& reader, const std::string& text) {
            const auto self = std::static_pointer_cast<ForgetOneViewController>(weakSelf.lock());
            if (!self)
                return;
            // Holding the scanner keeps it alive for as long as this screen lives.
            self->vc_ = std::static_pointer_cast<QRCodeViewController>(reader.shared_from_this());
            // Stored before any reply arrives, so it changes even when the check fails.
            scannedSerialNumber = text;
            ServiceActions::forgotCheckWithSerialNumber(self->phoneNumberTextField_->text(), text)
                .send(std::dynamic_pointer_cast<WebServiceProtocol>(self), kForgotCheckTag);
        });
}

void ForgetOneViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    if (const auto navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void ForgetOneViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // Replies that cannot be read, and any with another tag, are dropped without a message.
    if (!reply || request.tag() != kForgotCheckTag)
        return;
    switch (reply->code) {
    case 1: {
        // phoneNum is what the second step sends with both its resend and its change.
        defaults().set("phoneNum", phoneNumberTextField_->text());
        auto next = std::make_shared<ForgetTwoViewController>();
        next->setTitle(core::localized("get_password"));
        push(next);
        return;
    }
    case 0:
        returnToSignIn(*this);
        break;
    // Codes 3 and -2 push a new, empty first step over this one rather than clearing this form.
    case 3:
    case -2: {
        auto again = std::make_shared<ForgetOneViewController>();
        again->setTitle(core::localized("forget_password"));
        push(again);
        break;
    }
    default:
        break;
    }
    // Reached by every case that breaks, known code or not, but never by code 1, which returns
    // first.
    AccountForm::toastMessage(*reply);
}
