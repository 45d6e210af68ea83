/*
 * Edits the stored SMS settings of the watch named by the "binnumber" setting: three
 * caption-and-field pairs are built from its record, save sends them through watchRelease_, and
 * only a successful reply writes them to the store and closes the screen. The values written come
 * from the request, not the fields, so edits made while the reply is pending are not stored.
 */
#include "messages/EditPhoneViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/SentParameter.h"
#include "screenkit/UnheldWatch.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kRowHeight = 70;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

void EditPhoneViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    // The first record for the bind number is used; with none, an empty model gives empty fields
    // and an empty device id.
    const auto watches = DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    model_ = watches.empty() ? DeviceModel{} : watches.front();
    watchRelease_.follow(*this, model_.DeviceID.value_or(""));
    // Raised with the keyboard, the whole form stays between the bar and the keyboard.
    const double top = AccountForm::topBelowRaisedBar(kKeyboardShiftY);
    // Each pair sits 70 points below the last: caption 24 high at y, field 36 high at y + 26,
    // ending at y + 62 and leaving an 8-point gap.
    yunyingshang_ = addField(top, "operator_number", model_.SmsNumber, Operator_Label_);
    huafei_ = addField(top + kRowHeight, "fare_order", model_.SmsBalanceKey, query_phone_Label_);
    liuliang_ = addField(top + 2 * kRowHeight, "flow_order", model_.SmsFlowKey, quer_nstructions_Lable_);

    const double width = view()->bounds().width();
    // The third field ends at top + 202, so the button starts 28 points lower, inset 30 on each
    // side.
    saveBtn_ = std::make_shared<ui::Button>(ui::Rect(30, top + 20 + 3 * kRowHeight, width - 60, 44));
    saveBtn_->setBackgroundColor(ScreenNavigationBar::actionColor());
    saveBtn_->layer().setCornerRadius(6);
    saveBtn_->setTitleColor(gfx::Color::white());
    saveBtn_->setTitle(core::localized("save"));
    saveBtn_->addTarget(std::static_pointer_cast<EditPhoneViewController>(shared_from_this()),
                        &EditPhoneViewController::save, ui::ControlEventTouchUpInside);
    view()->addSubview(saveBtn_);
    AccountForm::followKeyboard(*this, kKeyboardShiftY);
}

std::shared_ptr<ui::TextField> EditPhoneViewController::addField(double y, const std::string& captionKey,
                                                                 const std::optional<std::string>& value,
                                                                 std::shared_ptr<ui::Label>& caption) {
    const double width = view()->bounds().width();
    // The caption is returned through the reference, so each call also sets the label member
    // passed in.
    caption = std::make_shared<ui::Label>(ui::Rect(20, y, width - 40, 24));
    caption->setFont(ui::Font::systemFont(14));
    caption->setText(core::localized(captionKey));
    view()->addSubview(caption);
    auto field = std::make_shared<ui::TextField>(ui::Rect(20, y + 26, width - 40, 36));
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    // A missing value shows as an empty field.
    field->setText(value.value_or(""));
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    view()->addSubview(field);
    return field;
}

void EditPhoneViewController::viewDidAppear(bool) {
    watchRelease_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void EditPhoneViewController::setviewinfo() {
    // Leaves without saving; nothing happens when the screen is not on a navigation stack.
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool EditPhoneViewController::textFieldShouldReturn(ui::TextField& textField) {
    // Return closes the keyboard instead of moving to the next field.
    textField.resignFirstResponder();
    return true;
}

void EditPhoneViewController::touchesBegan(const ui::Touches&) {
    // A touch on the background ends editing of whichever field is active.
    view()->endEditing(true);
}

void EditPhoneViewController::save() {
    // Keyboards close first; the fields' texts are read right after, in the order operator,
    // balance key, flow key.
    for (const auto& field : {yunyingshang_, huafei_, liuliang_})
        field->resignFirstResponder();
    watchRelease_.send(
        ServiceActions::updateSmsOrder(UnheldWatch::named(model_.DeviceID),
                                       {yunyingshang_->text(), huafei_->text(), liuliang_->text()}),
        std::static_pointer_cast<EditPhoneViewController>(shared_from_this()), kUpdateSmsOrderTag);
}

void EditPhoneViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // A failed or unreadable reply stores nothing, shows no toast and keeps the screen open for
    // another try.
    if (!reply || reply->code != ServiceReply::kSuccess)
        return;
    // What was sent, for the watch it was sent for, whichever is current and whatever the fields
    // show by the time the reply lands.
    if (const auto bindNumber = sentBindNumber(request)) {
        DataManager& manager = DataManager::shareInstance();
        // Each sent parameter name maps to its "favourite_info" column; a parameter absent from
        // the request is stored as "".
        for (const auto& [sent, column] :
             {std::pair{"smsNumber", "SmsNumber"}, std::pair{"smsBalanceKey", "SmsBalanceKey"},
              std::pair{"smsFlowKey", "SmsFlowKey"}})
            manager.updataSQLAndTypeAndValueAndBindle("favourite_info", column,
                                                      sentParameter(request, sent).value_or(""), *bindNumber);
    }
    ui::kit::Toast::show(core::localized("save_suc"), 2.0, 50);
    // Closing goes through closing_, which was told of each appearance in viewDidAppear.
    closing_.pop(*this);
}
