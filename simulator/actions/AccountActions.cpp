#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/Replies.h"

namespace simulator {
namespace {

using nlohmann::json;

// "Login": Code 1 with the account's fields; 3 no such account, 2 wrong password, 4 a fixed value
// that is not the product's.
json login(const ServiceCall& call, SimulatorStore& store) {
    if (call.value("loginType") != "2" || call.value("project") != kProject)
        return reply(4, "parameter_error");
    const auto account = store.accountByPhoneNumber(call.value("phoneNumber"));
    if (!account)
        return reply(3, "user_not_exist");
    if (!store.passwordMatches(account->loginId, call.value("passWord")))
        return reply(2, "password_error");
    store.recordSignIn(account->loginId, call.value("appleId"), call.value("language"),
                       call.value("version"));

    json answer = reply(1);
    const json& record = account->record;
    answer["LoginId"] = account->loginId;
    answer["UserId"] = net::jsonText(record, "UserId").value_or("");
    answer["UserType "] =
        net::jsonText(record, "UserType").value_or(""); // the service's key carries a trailing blank
    answer["Name"] = net::jsonText(record, "Name").value_or("");
    for (const char* key : {"Notification", "NotificationSound", "NotificationVibration"})
        answer[key] = net::jsonText(record, key).value_or("False");
    return answer;
}

// "LoginOut": ends the account's session; later requests of it answer Code 0 until it signs in, and
// the phone it signed out on gets none of its pushes.
json loginOut(const ServiceCall& call, SimulatorStore& store) {
    store.setSessionValid(call.value("loginId"), false);
    store.clearPushToken(call.value("loginId"));
    return reply(1);
}

// "UpdateNotification": keeps the account's three preferences, each "1" or "0", as the "True"/"False"
// that "Login" answers; any other value is refused with Code 4 and keeps what was stored.
json updateNotification(const ServiceCall& call, SimulatorStore& store) {
    json fields = json::object();
    for (const auto& [parameter, key] : {std::pair{"notification", "Notification"},
                                         std::pair{"notificationSound", "NotificationSound"},
                                         std::pair{"notificationVibration", "NotificationVibration"}}) {
        const std::string value = call.value(parameter);
        if (value != "1" && value != "0")
            return reply(4, "parameter_error");
        fields[key] = value == "1" ? "True" : "False";
    }
    if (!store.updateAccountRecord(call.value("loginId"), fields))
        return reply(2, "edit_fail");
    return reply(1, "preferences_saved");
}

} // namespace

void addAccountActions(ActionRegistry& registry) {
    registry.add({"Login",
                  {{"loginType", "phoneNumber", "passWord", "appleId", "project", "language", "version"}},
                  false,
                  &login});
    registry.add({"LoginOut", {{"loginId"}}, true, &loginOut});
    registry.add({"UpdateNotification",
                  {{"loginId", "notification", "notificationSound", "notificationVibration"}},
                  true,
                  &updateNotification});
}

} // namespace simulator
