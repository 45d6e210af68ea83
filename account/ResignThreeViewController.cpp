/*
 * Builds the last registration step: a centred caption and a button that opens the scanner for the
 * first watch. A scan is sent as a link-device check tagged kLinkDeviceCheckTag. Code 1 on that
 * tag opens the relation screen. Code 2 on any tag shows a name prompt, whose confirming button
 * sends the named watch tagged kLinkDeviceTag. Code 1 on that tag returns to sign-in. Codes 3 and
 * 4 show the refusal and close the scanner, and code 0 warns and returns to sign-in.
 */
#include "account/ResignThreeViewController.h"

#include "account/BindingCheck.h"
#include "account/QRCodeViewController.h"
#include "account/RelationStep.h"
#include "platform/core/Localization.h"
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
// Shared settings store; editWatch and edit written here are read by other screens.
core::UserSettings& defaults() { return core::UserSettings::shared(); }
} // namespace

ResignThreeViewController::ResignThreeViewController() = default;
ResignThreeViewController::~ResignThreeViewController() = default;

void ResignThreeViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    // Set on load and again on a successful check, so the relation screen sees 2 either way.
    defaults().set("editWatch", 2);
    const auto self = std::static_pointer_cast<ResignThreeViewController>(shared_from_this());
    const double width = view()->bounds().width();
    lsit_Label_ = AccountForm::caption({30, 100, width - 60, 60}, core::localized("registered_success_bind_watch"));
    lsit_Label_->setNumberOfLines(3);
    lsit_Label_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(lsit_Label_);
    binding_Btn_ = AccountForm::actionButton({30, 180, width - 60, 44}, core::localized("bound_watch"));
    binding_Btn_->addTarget(self, &ResignThreeViewController::qrcView, ui::ControlEventTouchUpInside);
    view()->addSubview(binding_Btn_);
}

void ResignThreeViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void ResignThreeViewController::qrcView() {
    // The scanner keeps the callback; a weak capture keeps this controller from being held alive
    // by it, and a scan arriving after it is gone is dropped.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    scanner_ = QRCodeViewController::openFrom(
        *this, core::localized("scan"), RelationStep::kBindFirstWatch,
        [weakSelf](QRCodeViewController&, const std::string& text) {
            const auto self = std::static_pointer_cast<ResignThreeViewController>(weakSelf.lock());
            if (!self)
                return;
            // The scanned text is sent with kLinkDeviceCheckTag, so its reply takes the check
            // branch below.
            BindingCheck::sendScanned(text, std::dynamic_pointer_cast<WebServiceProtocol>(self), kLinkDeviceCheckTag);
        });
}

void ResignThreeViewController::showNamePrompt() {
    // This controller is the alert's delegate and keeps the alert, so the click handler can tell
    // its own prompt from any other alert.
    alerView_ = BindingCheck::showNamePrompt(std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()));
    alerView_->setTag(kNamePromptTag);
}

void ResignThreeViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Only the prompt shown last, and only its button 1, sends; cancelling or other alerts do
    // nothing.
    if (&alertView != alerView_.get() || buttonIndex != 1)
        return;
    // The name is taken from the alert and sent with kLinkDeviceTag (3), whose code 1 returns to
    // sign-in.
    BindingCheck::sendNamedWatch(alertView, ServiceActions::LanguageSource::Watch, std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()),
                                 kLinkDeviceTag);
}

void ResignThreeViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // No tag filter here: codes 0, 2, 3, 4 and any other act the same for both requests.
    if (!reply)
        return;
    switch (reply->code) {
    case 0:
        AccountForm::toast(core::localized("abnormal_login"), 3.0);
        returnToSignIn(*this);
        break;
    case 1:
        // Code 1 for any tag besides these two does nothing.
        if (request.tag() == kLinkDeviceCheckTag) {
            defaults().set("edit", 0);
            defaults().set("editWatch", 2);
            BindingCheck::openRelationScreen(*this, reply->object, RelationStep::kBindFirstWatch);
        } else if (request.tag() == kLinkDeviceTag) {
            returnToSignIn(*this);
        }
        break;
    case 2:
        showNamePrompt();
        break;
    case 3:
    case 4:
        BindingCheck::toastRefusal(reply->code);
        // scanner_ is weak, so the scanner is closed only if it is still alive.
        if (const auto scanner = scanner_.lock())
            scanner->closeOnTop();
        break;
    default:
        // Code 5 (the watch's administrator must approve first) and any other are told, not kept silent.
        AccountForm::toastMessage(*reply);
        break;
    }
}
