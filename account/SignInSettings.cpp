/*
 * Copies a sign-in reply's fields into the shared user settings; a notification switch stores "1"
 * only for an exact "True", so an absent key, "true" or "1" all store "0".
 */
#include "account/SignInSettings.h"

#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"

#include <nlohmann/json.hpp>

void storeSignInSettings(const nlohmann::json& reply) {
    auto& defaults = core::UserSettings::shared();
    defaults.set("LoginId", net::jsonText(reply, "LoginId"));
    defaults.set("UserId", net::jsonText(reply, "UserId"));
    defaults.set("UserType", net::jsonText(reply, "UserType "));
    defaults.set("Name", net::jsonText(reply, "Name"));
    for (const char* key : {"Notification", "NotificationSound", "NotificationVibration"})
        defaults.set(key, net::jsonText(reply, key).value_or("") == "True" ? "1" : "0");
}
