/*
 * Drives the account actions of the simulated service: registration, sign-in, changing the
 * password and recovery by a verification code. Requests go through the fixture's call, with
 * signIn choosing the account. The service's state and codes are inspected through service and
 * clock. The tests rely on the demo account's number with password "123456".
 */
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/WebServiceParameter.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

constexpr const char* kDemoNumber = "13800000001"; // 1001, watches 2001 and 2002
constexpr const char* kNewNumber = "13911112222";

class AccountActionsTest : public simulator::testing::SimulatorTest {
protected:
    // The numeric "Code" of the answer, which is what almost every check compares.
    long long code(const ServiceRequest& request) { return net::jsonInteger(call(request), "Code"); }
    long long signInCode(const std::string& number, const std::string& password) {
        return code(ServiceActions::login(number, password));
    }
    // The same request with one parameter's value replaced.
    static ServiceRequest with(ServiceRequest request, const std::string& key, const std::string& value) {
        // Every parameter with that key gets the new value. A key the request lacks leaves it
        // unchanged, so a case built this way only tests what it claims when the action sends that
        // key.
        for (auto& parameter : request.parameters) {
            if (parameter.key() == key)
                parameter = WebServiceParameter(key, value);
        }
        return request;
    }
};

TEST_F(AccountActionsTest, RegistrationOpensAnAccountThatSignsIn) {
    EXPECT_EQ(code(ServiceActions::registerCheck(kNewNumber)), 1);
    const json answer = call(ServiceActions::registerAccount(kNewNumber, std::string("a1b2"), std::string("pw")));
    ASSERT_EQ(answer["Code"], 1);
    for (const char* key : {"LoginId", "UserId", "UserType ", "Name", "Notification", "NotificationSound",
                            "NotificationVibration"})
        EXPECT_TRUE(answer.contains(key)) << key;
    EXPECT_EQ(signInCode(kNewNumber, "pw"), 1);
    // Once the number is registered, both the check and a second registration answer 3, as for the
    // demo number.
    EXPECT_EQ(code(ServiceActions::registerCheck(kNewNumber)), 3);
    EXPECT_EQ(code(ServiceActions::registerAccount(kNewNumber, std::string("a1b2"), std::string("pw"))), 3);
    EXPECT_EQ(code(ServiceActions::registerCheck(kDemoNumber)), 3);
}

TEST_F(AccountActionsTest, RegistrationRefusesWhatIsNotInItsForm) {
    // Each case pairs a malformed request with the code the service must answer and a reason
    // printed when it does not.
    const struct {
        ServiceRequest request;
        long long code;
        const char* why;
    } cases[] = {
        {with(ServiceActions::registerCheck(kNewNumber), "phoneCode", core::md5Hex("13911112223")), 4,
         "digest of another number"},
        {with(ServiceActions::registerCheck(kNewNumber), "phoneCode",
              core::md5Hex(kNewNumber).substr(0, 31) + "0"), 4, "digest changed"},
        {ServiceActions::registerAccount(kNewNumber, std::string("a1bm"), std::string("pw")), 2,
         "\"m\" is no symbol of the check code"},
        {ServiceActions::registerAccount(kNewNumber, std::string("A1B2"), std::string("pw")), 2, "uppercase"},
        {ServiceActions::registerAccount(kNewNumber, std::string("a1b"), std::string("pw")), 2, "three symbols"},
        {ServiceActions::registerAccount(kNewNumber, std::string("a1b2"), std::string("")), 5, "empty password"},
        {with(ServiceActions::registerAccount(kNewNumber, std::string("a1b2"), std::string("pw")), "appleId", "x"),
         4, "a push token"},
    };
    for (const auto& check : cases)
        EXPECT_EQ(code(check.request), check.code) << check.why;
    // Sign-in answers 3 for a number with no account, proving that no refused case opened one.
    EXPECT_EQ(signInCode(kNewNumber, "pw"), 3) << "no account was opened";
}

TEST_F(AccountActionsTest, ChangingThePasswordNeedsTheCurrentOne) {
    signIn("1001");
    // changePassword names no account: it acts for the one signIn made current. A wrong current
    // password gives 2 and an empty new one 3; neither changes the stored password, as the next
    // sign-in shows.
    EXPECT_EQ(code(ServiceActions::changePassword(std::string("wrong"), std::string("new"))), 2);
    EXPECT_EQ(code(ServiceActions::changePassword(std::string("123456"), std::string(""))), 3);
    EXPECT_EQ(signInCode(kDemoNumber, "123456"), 1);
    EXPECT_EQ(code(ServiceActions::changePassword(std::string("123456"), std::string("new"))), 1);
    EXPECT_EQ(signInCode(kDemoNumber, "123456"), 2);
    EXPECT_EQ(signInCode(kDemoNumber, "new"), 1);
}

TEST_F(AccountActionsTest, RecoveryNeedsAWatchOfTheAccountAndTheCodeSent) {
    const struct {
        const char* number;
        const char* scanned;
        long long code;
    } checks[] = {
        {"13899999999", "860000000000001", 3},                   // no such account
        {kDemoNumber, "860000000000003", -2},                    // a watch of another account
        {kDemoNumber, "unknown", -2},                            // no such watch
        {kDemoNumber, "http://x/bind?860000000000002", 1},       // its bind number in a URL
        {kDemoNumber, "SN860000000000001", 1},                   // its serial number
    };
    for (const auto& check : checks)
        EXPECT_EQ(code(ServiceActions::forgotCheckWithSerialNumber(std::string(check.number),
                                                                   std::string(check.scanned))),
                  check.code)
            << check.scanned;

    const auto sent = service.verificationCode(kDemoNumber);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->size(), 6u);
    EXPECT_EQ(sent->find_first_not_of("0123456789"), std::string::npos);
    const std::string serial = "SN860000000000001";
    const auto forgot = [&](const std::string& checkNumber, const std::string& password,
                            const std::string& serialNumber) {
        return code(ServiceActions::forgot(std::string(kDemoNumber), checkNumber, password, serialNumber));
    };
    // Picks a six-digit code sure to differ from the one sent: "000000" unless that was sent, then
    // "000001".
    EXPECT_EQ(forgot(*sent == "000000" ? "000001" : "000000", "fresh", serial), 2);
    EXPECT_EQ(forgot(*sent, "fresh", "860000000000002"), -2) << "another watch than the one checked";
    EXPECT_EQ(forgot(*sent, "", serial), 5);
    EXPECT_EQ(forgot(*sent, "fresh", serial), 1);
    // A code that succeeded is removed, so a second use answers 2 and the service holds no code
    // for the number.
    EXPECT_EQ(forgot(*sent, "again", serial), 2) << "the code is spent";
    EXPECT_FALSE(service.verificationCode(kDemoNumber));
    EXPECT_EQ(signInCode(kDemoNumber, "123456"), 2);
    EXPECT_EQ(signInCode(kDemoNumber, "fresh"), 1);
}

TEST_F(AccountActionsTest, AResendReplacesTheCodeAndACodeLastsTenMinutes) {
    // Without a recovery started by the serial-number check, a resend answers -2.
    EXPECT_EQ(code(ServiceActions::forgotCheck(std::string(kDemoNumber))), -2) << "no recovery started";
    ASSERT_EQ(code(ServiceActions::forgotCheckWithSerialNumber(std::string(kDemoNumber),
                                                               std::string("860000000000001"))),
              1);
    const std::string first = service.verificationCode(kDemoNumber).value_or("");
    std::string second;
    // Repeats the resend until it yields a different code, since a random code may repeat the old
    // one and would make the first check meaningless.
    do { // a new code may by chance be the old one
        ASSERT_EQ(code(ServiceActions::forgotCheck(std::string(kDemoNumber))), 1);
        second = service.verificationCode(kDemoNumber).value_or("");
    } while (second == first);
    const auto forgot = [&](const std::string& checkNumber) {
        return code(ServiceActions::forgot(std::string(kDemoNumber), checkNumber, std::string("fresh"),
                                           std::string("860000000000001")));
    };
    EXPECT_EQ(forgot(first), 2) << "replaced by the resend";
    // The code still holds at 599 seconds and is gone at exactly 600, on the service's clock as
    // the fixture advances it.
    clock.advanceSeconds(10 * 60 - 1);
    EXPECT_EQ(service.verificationCode(kDemoNumber), second);
    clock.advanceSeconds(1);
    EXPECT_FALSE(service.verificationCode(kDemoNumber));
    EXPECT_EQ(forgot(second), 2) << "expired";
}

} // namespace
