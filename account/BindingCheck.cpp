/*
 * Holds the static steps of the bind-number check that several screens share, reading and writing
 * the bindNumber and AddDeviceID user settings. A screen calls send or sendScanned, then on each
 * answer uses the helper for the code it got.
 */
#include "account/BindingCheck.h"

#include "account/ApprovalWait.h"
#include "account/BindNumberFromScan.h"
#include "account/EditHeadAndNameViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "screenkit/AccountForm.h"

#include <nlohmann/json.hpp>

namespace {
core::UserSettings& defaults() {
    return core::UserSettings::shared();
}
} // namespace

void BindingCheck::send(const std::optional<std::string>& bindNumber,
                        const std::shared_ptr<WebServiceProtocol>& delegate, std::int64_t tag) {
    // Cleared before the request goes, so no watch is named until rememberWatch runs on an answer.
    defaults().set("AddDeviceID", "");
    ApprovalWait::bindingBegins();
    ServiceActions::linkDeviceCheck(bindNumber).send(delegate, tag);
}

void BindingCheck::sendScanned(const std::string& text, const std::shared_ptr<WebServiceProtocol>& delegate,
                               std::int64_t tag) {
    // Stored first and then read back, so that sendNamedWatch later links the same number.
    defaults().set("bindNumber", bindNumberFromScan(text));
    send(defaults().string("bindNumber"), delegate, tag);
}

void BindingCheck::rememberWatch(const nlohmann::json& reply) {
    defaults().set("AddDeviceID", net::jsonText(reply, "DeviceId").value_or(""));
}

void BindingCheck::openRelationScreen(ui::ViewController& opener, const nlohmann::json& reply,
                                      int bindingStep) {
    // Remembered before the push, so the relation screen finds AddDeviceID already set.
    rememberWatch(reply);
    // Without a navigation controller the watch is still remembered, but no screen opens.
    if (const auto navigation = opener.navigationController())
        navigation->pushViewController(
            std::make_shared<EditHeadAndNameViewController>(RelationStep{.editWatch = bindingStep}), true);
}

std::shared_ptr<ui::AlertView>
BindingCheck::showNamePrompt(const std::shared_ptr<ui::AlertViewDelegate>& delegate) {
    auto prompt = std::make_shared<ui::AlertView>(core::localized("prompt"), core::localized("input_name"),
                                                  delegate, core::localized("cancel"),
                                                  std::vector<std::string>{core::localized("OK")});
    // One plain text field, which typedName reads back at index 0.
    prompt->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    prompt->show();
    return prompt;
}

std::string BindingCheck::typedName(ui::AlertView& prompt) {
    const auto field = prompt.textFieldAtIndex(0);
    // A prompt without a field gives an empty name.
    return field ? field->text() : std::string();
}

void BindingCheck::sendNamedWatch(ui::AlertView& prompt, ServiceActions::LanguageSource language,
                                  const std::shared_ptr<WebServiceProtocol>& delegate, std::int64_t tag) {
    // The bind number is the one last stored in the settings, not one passed in.
    ServiceActions::linkDevice(typedName(prompt), defaults().string("bindNumber"), language)
        .send(delegate, tag);
}

bool BindingCheck::toastRefusal(long long code) {
    switch (code) {
    case 3:
        AccountForm::toast(core::localized("device_no_exist"));
        return true;
    case 4:
        AccountForm::toast(core::localized("equipment_has_been_associated"));
        return true;
    default:
        return false;
    }
}
