/*
 * Builds the first registration screen: two captioned number-pad fields for the phone number, a
 * note, and a Next button. doNext checks that both entries are kPhoneNumberLength long and equal,
 * then sends the register check tagged kRegisterCheckTag, with this controller as the receiver.
 * WebServiceGetCompleted acts only on that tag. Code 1 saves the number as phoneNum and pushes the
 * second step, which reads that setting. Code 0 returns to sign-in, code 3 shows a fixed warning,
 * and any other code shows the reply's own message.
 */
#include "account/ResignOneViewController.h"

#include "account/ResignTwoViewController.h"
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

namespace {
// The settings store shared with the other registration steps; the phoneNum written here is what
// the second step sends.
core::UserSettings& defaults() { return core::UserSettings::shared(); }
} // namespace

ResignOneViewController::ResignOneViewController() = default;
ResignOneViewController::~ResignOneViewController() = default;

std::string ResignOneViewController::md5(const std::string& text) { return core::md5Hex(text); }

void ResignOneViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    // Needs the controller to be owned by a shared_ptr; the typed pointer becomes the fields'
    // delegate and the button's target.
    const auto self = std::static_pointer_cast<ResignOneViewController>(shared_from_this());
    const double width = view()->bounds().width();
    // Rows stack from y 80 with 30 at each side: caption 80–102, field 104–144, caption 152–174,
    // field 176–216, note 222–262, button 272–316; a width of 320 gives each row 260.
    phone_Label_ = AccountForm::caption({30, 80, width - 60, 22}, core::localized("input_reg_num"));
    phoneNumberTextField_ = AccountForm::field({30, 104, width - 60, 40}, "", ui::KeyboardType::NumberPad);
    phonetwo_Label_ = AccountForm::caption({30, 152, width - 60, 22}, core::localized("Again_input_phone_num"));
    phoneNumberTwoTextField_ = AccountForm::field({30, 176, width - 60, 40}, "", ui::KeyboardType::NumberPad);
    // Both fields report to this controller, so Return in either hides its keyboard through
    // textFieldShouldReturn.
    for (const auto& field : {phoneNumberTextField_, phoneNumberTwoTextField_})
        field->setDelegate(self);
    listLabel_ = AccountForm::caption({30, 222, width - 60, 40}, core::localized("PS_reg"));
    listLabel_->setNumberOfLines(2);
    // The note is hidden only when the reforType setting reads 1; any other value shows it.
    listLabel_->setHidden(defaults().integer("reforType") == 1);
    next_Btn_ = AccountForm::actionButton({30, 272, width - 60, 44}, core::localized("next"));
    next_Btn_->addTarget(self, &ResignOneViewController::doNext, ui::ControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             phone_Label_, phoneNumberTextField_, phonetwo_Label_, phoneNumberTwoTextField_, listLabel_, next_Btn_})
        view()->addSubview(part);
}

void ResignOneViewController::viewWillAppear(bool) {
    // Runs on every appearance, so the bar is shown, animated, and retinted whatever state the
    // stack left it in.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

// Pops this screen with animation; it does nothing outside a navigation controller.
void ResignOneViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ResignOneViewController::textFieldShouldReturn(ui::TextField& textField) {
    // Returning true after resigning lets the field finish its own Return handling.
    textField.resignFirstResponder();
    return true;
}

// A touch outside the fields ends editing anywhere in the view, with force.
void ResignOneViewController::touchesBegan(const ui::Touches&) { view()->endEditing(true); }

void ResignOneViewController::doNext() {
    phoneNumberTextField_->resignFirstResponder();
    const std::string& first = phoneNumberTextField_->text();
    const std::string& second = phoneNumberTwoTextField_->text();
    // Lengths are counted in UTF-16 units: an 11-digit entry passes, while 10 or 12 digits in
    // either field shows input_right_no before any comparison.
    if (core::utf16Length(first) != kPhoneNumberLength || core::utf16Length(second) != kPhoneNumberLength) {
        AccountForm::toast(core::localized("input_right_no"));
        return;
    }
    // Compared byte for byte only after both lengths fit, so the mismatch message never hides a
    // length error.
    if (first != second) {
        AccountForm::toast(core::localized("phone_num_equa"));
        return;
    }
    // Passing the controller as a WebServiceProtocol routes the reply to WebServiceGetCompleted;
    // the tag lets it ignore other requests.
    ServiceActions::registerCheck(first).send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()),
                                              kRegisterCheckTag);
}

void ResignOneViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // An unreadable reply, or one for another request, changes nothing on screen.
    if (!reply || request.tag() != kRegisterCheckTag)
        return;
    switch (reply->code) {
    case 1: {
        // Saved before the push because the next step's registration sends this setting; the two
        // fields are equal here.
        defaults().set("phoneNum", phoneNumberTextField_->text());
        auto next = std::make_shared<ResignTwoViewController>();
        next->setTitle(core::localized("get_code"));
        if (const auto navigation = navigationController())
            navigation->pushViewController(next, true);
        break;
    }
    // The sign-in screen is returned to first, then the reply's message is shown.
    case 0:
        returnToSignIn(*this);
        AccountForm::toastMessage(*reply);
        break;
    case 3:
        // A fixed localized warning, with a duration argument of 3.0, instead of the reply's
        // message.
        AccountForm::toast(core::localized("user_available"), 3.0);
        break;
    default:
        AccountForm::toastMessage(*reply);
        break;
    }
}
