/*
 * Lets the user type a bind number and bind that watch. addWatch sends the check, and
 * WebServiceGetCompleted dispatches on the reply code and then the request tag. Code 1 moves on,
 * to the relation screen, into the approval wait or to finishing with the fetched watch list. Code
 * 2 asks for a name through an alert or, below system 9.0, the inline dialog built by
 * buildNameDialog; codes 3 and 4 refuse and close, and code 0 returns to sign-in. The typed name
 * sends the link request, and wait_ polls until approval, then calls getDeviceList; leaving the
 * navigation stack stops the wait.
 */
#include "account/AddWatchTextViewController.h"

#include "account/BindingCheck.h"
#include "account/BindingCompletion.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/NotificationStream.h"
#include "widgets/ScreenNavigationBar.h"

#include <nlohmann/json.hpp>

namespace {

core::UserSettings& defaults() { return core::UserSettings::shared(); }

// Every caption on this screen is centred; only the frame and the text differ.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    made->setTextAlignment(ui::TextAlignment::Center);
    return made;
}

} // namespace

AddWatchTextViewController::AddWatchTextViewController(int bindingStep) : bindingStep_(bindingStep) {}
AddWatchTextViewController::~AddWatchTextViewController() = default;

std::shared_ptr<WebServiceProtocol> AddWatchTextViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void AddWatchTextViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    buildForm();
    buildNameDialog();
}

void AddWatchTextViewController::buildForm() {
    const auto self = std::static_pointer_cast<AddWatchTextViewController>(shared_from_this());
    const double width = view()->bounds().width();
    // deviceModelType 1 selects the K4 wording of the instructions.
    list_Label_ = label({20, 90, width - 40, 40},
                        core::localized(defaults().integer("deviceModelType") == 1 ? "binding_list_k4" : "binding_list"));
    list_Label_->setNumberOfLines(2);
    view()->addSubview(list_Label_);

    IMEITextField_ = AccountForm::field({30, 140, width - 60, 40}, core::localized("input_bind_number"),
                                        ui::KeyboardType::NumbersAndPunctuation);
    IMEITextField_->setDelegate(self);
    view()->addSubview(IMEITextField_);

    bindIng_ = AccountForm::actionButton({30, 200, width - 60, 44}, core::localized("OK"));
    bindIng_->addTarget(self, &AddWatchTextViewController::addWatch, ui::ControlEventTouchUpInside);
    view()->addSubview(bindIng_);
}

void AddWatchTextViewController::buildNameDialog() {
    const auto self = std::static_pointer_cast<AddWatchTextViewController>(shared_from_this());
    const double width = view()->bounds().width();
    // The dialog starts hidden at the number field's own position (30, 140), covering it when
    // shown; askForName unhides it.
    bgView_ = std::make_shared<ui::View>(ui::Rect(30, 140, width - 60, 170));
    bgView_->setBackgroundColor(gfx::Color::white());
    bgView_->layer().setCornerRadius(10);
    bgView_->setClipsToBounds(true);
    bgView_->layer().setBorderColor(gfx::Color::lightGray());
    bgView_->layer().setBorderWidth(1);
    bgView_->setHidden(true);
    const double inner = bgView_->bounds().width();
    prolist_Label_ = label({0, 10, inner, 24}, core::localized("prompt"));
    pc_List_Label_ = label({0, 38, inner, 24}, core::localized("input_name"));
    input_TextField_ = AccountForm::field({15, 70, inner - 30, 36}, "");
    input_TextField_->setDelegate(self);
    // Cancel and OK split the dialog's width in half along its bottom: on a 260-wide dialog each
    // is 130 wide, and OK starts at x 130.
    cancel_Btn_ = std::make_shared<ui::Button>(ui::Rect(0, 120, inner / 2, 44));
    cancel_Btn_->setTitle(core::localized("cancel"));
    cancel_Btn_->setTitleColor(ScreenNavigationBar::actionColor());
    cancel_Btn_->addTarget(self, &AddWatchTextViewController::cacel_Action, ui::ControlEventTouchUpInside);
    ok_Btn_ = std::make_shared<ui::Button>(ui::Rect(inner / 2, 120, inner / 2, 44));
    ok_Btn_->setTitle(core::localized("OK"));
    ok_Btn_->setTitleColor(ScreenNavigationBar::actionColor());
    ok_Btn_->addTarget(self, &AddWatchTextViewController::comfire_Action, ui::ControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             prolist_Label_, pc_List_Label_, input_TextField_, cancel_Btn_, ok_Btn_})
        bgView_->addSubview(part);
    view()->addSubview(bgView_);
}

void AddWatchTextViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void AddWatchTextViewController::willMoveToParentViewController(ui::ViewController* parent) {
    // Leaving the stack ends the wait: no more polls.
    if (!parent)
        wait_.stop();
}

// A touch on the background dismisses the keyboard of either field.
void AddWatchTextViewController::touchesBegan(const ui::Touches&) { view()->endEditing(true); }

bool AddWatchTextViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void AddWatchTextViewController::viewDidAppear(bool) {
    closing_.screenDidAppear(*this);
}

void AddWatchTextViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void AddWatchTextViewController::addWatch() {
    // An empty number is refused with a toast before any request; any other text is sent as typed,
    // with no check on its form.
    if (IMEITextField_->text().empty()) {
        AccountForm::toast(core::localized("enter_right_serial_number"));
        return;
    }
    view()->endEditing(true);
    BindingCheck::send(IMEITextField_->text(), asDelegate(), kLinkDeviceCheckTag);
}

void AddWatchTextViewController::askForName() {
    // Below system 9.0 the inline dialog is shown instead of the alert, and its OK button goes
    // through comfire_Action.
    if (ui::Device::shared().systemVersionNumber() < 9.0) {
        bgView_->setHidden(false);
        return;
    }
    nameAlert_ = BindingCheck::showNamePrompt(std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()));
}

void AddWatchTextViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Only button 1 of the name alert sends; its other button, or any other alert, does nothing.
    if (&alertView != nameAlert_.get() || buttonIndex != 1)
        return;
    sendLinkDevice(BindingCheck::typedName(alertView), true);
}

void AddWatchTextViewController::comfire_Action() {
    // The typed name is sent even when empty, and then the keyboard and the dialog are dismissed.
    sendLinkDevice(input_TextField_->text(), false);
    view()->endEditing(true);
    bgView_->setHidden(true);
}

void AddWatchTextViewController::cacel_Action() { bgView_->setHidden(true); }

void AddWatchTextViewController::sendLinkDevice(const std::string& name, bool fromAlert) {
    // fromAlert picks the language source: the alert sends Phone and the inline dialog Watch. The
    // number is read again from the field, so editing it after the check changes the number that
    // is sent.
    ServiceActions::linkDevice(name, IMEITextField_->text(),
                               fromAlert ? ServiceActions::LanguageSource::Phone : ServiceActions::LanguageSource::Watch)
        .send(asDelegate(), kLinkDeviceTag);
}

void AddWatchTextViewController::getDeviceList() {
    ServiceActions::getDeviceList().send(asDelegate(), kGetDeviceListTag);
}

void AddWatchTextViewController::startWaiting(const nlohmann::json& reply) {
    // The reply's Message text is used as a localisation key; an absent Message gives an empty
    // key.
    AccountForm::toast(core::localized(net::jsonText(reply, "Message").value_or("")));
    // The approval callback captures only a weak pointer, so a closed screen is not kept alive;
    // once approval comes it fetches the watch list that finish() stores.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    wait_.start(view(), asDelegate(), [weak] {
        if (const auto self = std::static_pointer_cast<AddWatchTextViewController>(weak.lock()))
            self->getDeviceList();
    });
}

void AddWatchTextViewController::WebServiceGetCompleted(WebService& request) {
    // A reply that cannot be read is ignored and leaves any running wait as it is.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    switch (reply->code) {
    // Code 0 stops the wait and returns to sign-in whatever the request was.
    case 0:
        wait_.stop();
        returnToSignIn(*this);
        break;
    case 1:
        switch (request.tag()) {
        case kLinkDeviceCheckTag:
            // The number and the binding step are written to the settings before the relation
            // screen opens.
            defaults().set("bindNumber", IMEITextField_->text());
            defaults().set("editWatch", bindingStep_);
            BindingCheck::openRelationScreen(*this, reply->object, bindingStep_);
            break;
        case kLinkDeviceTag:
            startWaiting(reply->object);
            break;
        case kApprovalPollTag:
            // A poll answer is passed to the notification stream; this screen does not judge
            // approval from it itself.
            NotificationStream::fromApprovalWait(reply->object);
            break;
        case kGetDeviceListTag:
            finish(reply->object);
            break;
        default:
            break;
        }
        break;
    case 2:
        // The watch still needs a name; its id, when the answer names it, is what the wait ends on.
        if (request.tag() == kLinkDeviceCheckTag)
            BindingCheck::rememberWatch(reply->object);
        askForName();
        break;
    case 3:
    // Codes 3 and 4 both show the refusal for their code and then close the screen.
    case 4:
        BindingCheck::toastRefusal(reply->code);
        closing_.pop(*this);
        break;
    case 5:
        // Code 5 starts the wait directly, as a code-1 link reply does.
        startWaiting(reply->object);
        break;
    default:
        break;
    }
}

void AddWatchTextViewController::finish(const nlohmann::json& reply) {
    // The first listed watch becomes current, and head-image listeners are told before the screen
    // leaves for the root container.
    BindingCompletion::storeWatchList(reply, BindingCompletion::CurrentWatch::FirstListed);
    core::NotificationCenter::shared().post("changeHeadImage", weak_from_this());
    BindingCompletion::leaveForRootContainer(*this, closing_);
}
