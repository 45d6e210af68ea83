#include "platform/core/Text.h"
#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/Replies.h"

#include <string>

namespace simulator {
namespace {

using nlohmann::json;

// The symbols of the check code the phone draws and shows: digits and lowercase letters but "m".
constexpr std::string_view kCheckCodeSymbols = "0123456789abcdefghijklnopqrstuvwxyz";

bool isCheckCode(const std::string& text) {
    return text.size() == 4 && text.find_first_not_of(kCheckCodeSymbols) == std::string::npos;
}

// Both steps prove the number with its MD5; a number whose digest does not match is not read.
bool numberIsProved(const ServiceCall& call) {
    return call.value("project") == kProject &&
           call.value("phoneCode") == core::md5Hex(call.value("phoneNumber"));
}

// "RegisterCheck": Code 1 when the number may open an account, 3 when it has one already.
json registerCheck(const ServiceCall& call, SimulatorStore& store) {
    if (!numberIsProved(call))
        return reply(4, "parameter_error");
    if (store.accountByPhoneNumber(call.value("phoneNumber")))
        return reply(3, "user_available");
    return reply(1);
}

// "Register": opens the account and answers it as "Login" does. The check code is the one the
// phone drew and compared; the service sees only that it has the code's form.
json registerAccount(const ServiceCall& call, SimulatorStore& store) {
    if (!numberIsProved(call) || !call.value("appleId").empty())
        return reply(4, "parameter_error");
    const std::string& phoneNumber = call.value("phoneNumber");
    if (store.accountByPhoneNumber(phoneNumber))
        return reply(3, "user_available");
    if (!isCheckCode(call.value("checkNumber")))
        return reply(2, "verification_code_error");
    if (call.value("passWord").empty())
        return reply(5, "pwd_cannot_null");
    const std::string loginId = store.createAccount(phoneNumber, call.value("passWord"));
    store.recordSignIn(loginId, "", call.value("language"), call.value("version"));

    json answer = reply(1, "reg_suc");
    answer["LoginId"] = loginId;
    answer["UserId"] = loginId;
    answer["UserType "] = "1"; // the service's key carries a trailing blank
    answer["Name"] = phoneNumber;
    for (const char* key : {"Notification", "NotificationSound", "NotificationVibration"})
        answer[key] = "True";
    return answer;
}

} // namespace

void addRegistrationActions(ActionRegistry& registry) {
    registry.add({"RegisterCheck", {{"phoneNumber", "phoneCode", "project"}}, false, &registerCheck});
    registry.add({"Register",
                  {{"phoneNumber", "phoneCode", "checkNumber", "passWord", "appleId", "project", "language",
                    "version"}},
                  false,
                  &registerAccount});
}

} // namespace simulator
