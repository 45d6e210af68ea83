/*
 * This screen takes the phone number and short number for a new contact and sends AddContact for
 * the named watch. On success it fetches that watch's contact list, replaces the stored phone book
 * with it, and goes back to the BookViewController. Both requests use this screen as delegate, and
 * WebServiceGetCompleted tells their replies apart by tag. watch_ supplies the watch, records it
 * and sends the requests; closing_ performs the pop once the screen is on top.
 */
#include "settings/AddNameViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "settings/BookViewController.h"
#include "settings/PhoneBookImport.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

// kToastOffset is the offset passed to every toast; kTop is the y origin from which the label,
// fields and button are stacked.
constexpr double kToastOffset = 50;
constexpr double kMessageSeconds = 1;
constexpr double kTop = 64;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

// Requests get this screen through a shared_ptr cast from shared_from_this, so the screen stays
// alive while a request holds it.
std::shared_ptr<WebServiceProtocol> AddNameViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void AddNameViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    watch_.follow(*this);

    const double width = view()->bounds().width();
    contactLabel_ = std::make_shared<ui::Label>(ui::Rect(20, kTop + 24, width - 40, 24));
    contactLabel_->setFont(gfx::Font::systemFont(16));
    // If no "Chenghu" value is stored, the label shows only the prefix.
    contactLabel_->setText(core::localized("contact") + ": " + defaults().string("Chenghu").value_or(""));
    phoneLabel_ = AccountForm::field({20, kTop + 64, width - 40, 40}, core::localized("contact_num"),
                                     ui::KeyboardType::NumberPad);
    phoneshortLabel_ = AccountForm::field({20, kTop + 116, width - 40, 40}, core::localized("contact_family"),
                                          ui::KeyboardType::NumberPad);
    // Both fields report to this screen, so Return on either one dismisses its keyboard through
    // textFieldShouldReturn.
    const auto self = std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this());
    phoneLabel_->setDelegate(self);
    phoneshortLabel_->setDelegate(self);
    saveButton_ = std::make_shared<ui::Button>(ui::Rect(20, kTop + 180, width - 40, 44));
    saveButton_->setTitle(core::localized("save"));
    saveButton_->setTitleColor(gfx::Color::white());
    saveButton_->setBackgroundColor(ScreenNavigationBar::actionColor());
    saveButton_->layer().setCornerRadius(6);
    // The action captures a weak reference, so the button never keeps the screen alive, and a tap
    // after the screen is gone does nothing.
    saveButton_->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this()](ui::Control&) {
        if (const auto screen = std::static_pointer_cast<AddNameViewController>(weak.lock()))
            screen->saveButton();
    });
    view()->addSubview(contactLabel_);
    view()->addSubview(phoneLabel_);
    view()->addSubview(phoneshortLabel_);
    view()->addSubview(saveButton_);
}

void AddNameViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}

bool AddNameViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void AddNameViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void AddNameViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void AddNameViewController::saveButton() {
    // Both keyboards are dismissed before the checks, so they close even when the save stops
    // early.
    phoneLabel_->resignFirstResponder();
    phoneshortLabel_->resignFirstResponder();
    // Only the phone number is required; an empty short number is sent as it is.
    if (phoneLabel_->text().empty()) {
        ui::kit::Toast::show(core::localized("watch_number_null"), 2.0, kToastOffset);
        return;
    }
    // If the watch cannot be recorded the save stops without a message.
    if (!watch_.record())
        return;
    ServiceActions::AddContactForm form;
    form.name = defaults().string("Chenghu");
    // headType is sent as its decimal text: a stored 3 becomes "3".
    form.photo = std::to_string(defaults().integer("headType"));
    form.phoneNum = phoneLabel_->text();
    form.phoneShort = phoneshortLabel_->text();
    watch_.send(ServiceActions::addContact(watch_.named(), form), asDelegate(), kAddContactTag);
}

void AddNameViewController::getBabyList() {
    watch_.send(ServiceActions::getDeviceContact(watch_.named()), asDelegate(), kGetDeviceContactTag);
}

// An unreadable reply is dropped whole, with no message. On success the AddContact reply starts
// the contact fetch, and the contact reply replaces the book and pops. An invalid sign-in returns
// to sign-in. Any non-empty message is shown whatever the code.
void AddNameViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess) {
        if (request.tag() == kAddContactTag) {
            getBabyList();
        } else if (request.tag() == kGetDeviceContactTag) {
            // The book of the watch the request named, while the store still holds it.
            PhoneBookImport::replace(sentBindNumber(request), reply->object);
            // Called only after the book has been replaced, so the phone book screen shows the new
            // list.
            popToPhoneBook();
        }
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        returnToSignIn(*this);
    }
    if (!reply->message.empty())
        ui::kit::Toast::show(reply->message, kMessageSeconds, kToastOffset);
}

void AddNameViewController::popToPhoneBook() {
    // Back past the relation screen that opened this one, once this screen is on top again: a screen
    // pushed over it meanwhile stays.
    closing_.close(
        *this, [](ui::NavigationController& navigation) { navigation.popToFirst<BookViewController>(true); });
}
