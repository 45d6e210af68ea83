#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionClock.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <chrono>
#include <cstdio>
#include <openssl/rand.h>
#include <string>

namespace simulator {
namespace {

using nlohmann::json;

constexpr std::chrono::minutes kCodeLifetime{10};

// Six decimal digits, each value equally likely.
std::string newCode() {
    constexpr std::uint32_t kRange = 1000000;
    constexpr std::uint32_t kLimit = UINT32_MAX - UINT32_MAX % kRange;
    std::uint32_t drawn = 0;
    do {
        RAND_bytes(reinterpret_cast<unsigned char*>(&drawn), sizeof drawn);
    } while (drawn >= kLimit);
    std::string digits = std::to_string(drawn % kRange);
    return std::string(6 - digits.size(), '0') + digits;
}

// The watch a scanned code names: its bind number or its serial number, as the whole text or as
// the part a URL carries it in (after "?", else after the last "/").
std::optional<json> watchNamedBy(SimulatorStore& store, const std::string& scanned) {
    std::vector<std::string> candidates{scanned};
    if (const auto query = scanned.find('?'); query != std::string::npos)
        candidates.push_back(scanned.substr(query + 1, scanned.find('?', query + 1) - query - 1));
    else if (const auto slash = scanned.rfind('/'); slash != std::string::npos)
        candidates.push_back(scanned.substr(slash + 1));
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        if (auto watch = store.deviceByBindNumber(candidate))
            return watch;
        if (auto watch = store.deviceBySerialNumber(candidate))
            return watch;
    }
    return std::nullopt;
}

bool boundTo(SimulatorStore& store, const std::string& loginId, const std::string& scanned) {
    const auto watch = watchNamedBy(store, scanned);
    if (!watch)
        return false;
    return isBound(store, loginId, net::jsonText(*watch, "DeviceID").value_or(""));
}

// The short message: a new code replaces any earlier one. Its text goes to standard output, where
// the demo's parent reads it (tests read SimulatedService::verificationCode).
void sendCode(SimulatorStore& store, const std::string& phoneNumber, const std::string& serialNumber) {
    const std::string code = newCode();
    store.setVerificationCode(
        phoneNumber,
        {code, serialNumber,
         nowMilliseconds() + std::chrono::duration_cast<std::chrono::milliseconds>(kCodeLifetime).count()});
    std::printf("quorvane-simulator: verification code %s sent to %s\n", code.c_str(), phoneNumber.c_str());
    std::fflush(stdout);
}

// "ChangePassword": Code 1 once the current password matches; 2 it does not; 3 an empty new one.
json changePassword(const ServiceCall& call, SimulatorStore& store) {
    const std::string& loginId = call.value("loginId");
    if (!store.passwordMatches(loginId, call.value("passWord")))
        return reply(2, "old_pwd_error");
    if (call.value("newPassword").empty())
        return reply(3, "pwd_cannot_null");
    store.setPassword(loginId, call.value("newPassword"));
    return reply(1, "edit_suc_login");
}

// "ForgotCheck": the first form names the account and a watch bound to it (the scanned code) and
// starts a recovery; the second, without the watch, sends the started recovery's code again.
// Code 3 no such account, -2 no such watch bound to it (or no recovery to resend for).
json forgotCheck(const ServiceCall& call, SimulatorStore& store) {
    if (call.value("project") != kProject)
        return reply(4, "parameter_error");
    const std::string& phoneNumber = call.value("phoneNumber");
    const auto account = store.accountByPhoneNumber(phoneNumber);
    if (!account)
        return reply(3, "user_not_exist");
    std::string serialNumber;
    if (call.has("SerialNumber")) {
        serialNumber = call.value("SerialNumber");
        if (!boundTo(store, account->loginId, serialNumber))
            return reply(-2, "device_not_bound_to_user");
    } else {
        const auto started = store.verificationCode(phoneNumber);
        if (!started)
            return reply(-2, "device_not_bound_to_user");
        serialNumber = started->serialNumber;
    }
    sendCode(store, phoneNumber, serialNumber);
    return reply(1, "ver_code_your_phone_please_find");
}

// "Forgot": the code sent last, within its lifetime and for the same watch, sets the new password;
// the code is spent.
json forgot(const ServiceCall& call, SimulatorStore& store) {
    if (call.value("project") != kProject || !call.value("appleId").empty())
        return reply(4, "parameter_error");
    const std::string& phoneNumber = call.value("phoneNumber");
    const auto account = store.accountByPhoneNumber(phoneNumber);
    if (!account)
        return reply(3, "user_not_exist");
    const auto sent = store.verificationCode(phoneNumber);
    if (!sent || sent->code != call.value("checkNumber") || sent->expiresAtMs <= nowMilliseconds())
        return reply(2, "verification_code_error");
    if (sent->serialNumber != call.value("SerialNumber") || !boundTo(store, account->loginId, sent->serialNumber))
        return reply(-2, "device_not_bound_to_user");
    if (call.value("passWord").empty())
        return reply(5, "pwd_cannot_null");
    store.setPassword(account->loginId, call.value("passWord"));
    store.removeVerificationCode(phoneNumber);
    return reply(1, "edit_suc_login");
}

} // namespace

void addPasswordActions(ActionRegistry& registry) {
    registry.add({"ChangePassword", {{"loginId", "passWord", "newPassword"}}, true, &changePassword});
    registry.add({"ForgotCheck",
                  {{"phoneNumber", "project", "SerialNumber"}, {"phoneNumber", "project"}},
                  false,
                  &forgotCheck});
    registry.add({"Forgot",
                  {{"phoneNumber", "checkNumber", "passWord", "appleId", "project", "SerialNumber", "language",
                    "version"}},
                  false,
                  &forgot});
}

} // namespace simulator
