/*
 * Tests binding a first watch from the sign-in screen: each scanned code leads to a screen, and
 * the tests check the toasts shown and the defaults and bindings left at the service. Before each
 * test, SetUp loads a fixture with one watch that has no name and no user, sets the
 * currentLanguage_phone default and shows the sign-in form. openScanner signs the watchless
 * account in and accepts the alert, which opens the scanner every test scans with.
 */
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/net/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/QRCodeViewController.h"
#include "shell/tests/ScreenTest.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// kUnboundWatch is the bind number of the fixture's unbound watch, kOthersWatch belongs to a watch
// the service already has bound, and kUnknownWatch matches no watch.
constexpr const char* kUnboundWatch = "860000000000009";
constexpr const char* kOthersWatch = "860000000000003"; // Grandma administers it
constexpr const char* kUnknownWatch = "860099";

// Binding a first watch from the sign-in screen, for an account without one: the scanner,
// "LinkDeviceCheck", then the relation screen or the name prompt and "LinkDevice".
class LoginBindingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The fixture adds device 2009 with this bind number, an empty name and no user, so
        // binding it leads to the name prompt.
        ASSERT_TRUE(service.loadFixture(json::parse(R"({"devices": [{"DeviceID": "2009",
            "BindNumber": "860000000000009", "BabyName": "", "UserId": ""}]})")));
        defaults().set("currentLanguage_phone", "1");
        // The sign-in form is kept so signInFormShown can tell when it is back on top.
        login = showSignIn();
    }

    // Signs the account without a watch in and answers the "add_equipment" alert with OK.
    std::shared_ptr<QRCodeViewController> openScanner() {
        signIn(kEmptyAccount, kDemoPassword);
        // Returns null when no alert appears; the tests catch that with ASSERT_NE.
        if (!waitFor([&] { return harness.alert() != nullptr; }))
            return nullptr;
        harness.answerAlert(core::localized("OK"));
        harness.settle();
        return std::dynamic_pointer_cast<QRCodeViewController>(navigation->topViewController());
    }

    bool signInFormShown() const { return navigation->topViewController() == login; }

    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginBindingTest, AnUnknownWatchPopsTheScannerWithTheMessage) {
    const auto scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    // An unknown code pops the scanner back to the form with device_no_exist, and the sign-in
    // button is usable again.
    scan(*scanner, kUnknownWatch);
    ASSERT_TRUE(waitFor([&] { return signInFormShown(); }));
    EXPECT_EQ(harness.lastToast(), core::localized("device_no_exist"));
    EXPECT_TRUE(login->loginBtn()->isEnabled());
}

TEST_F(LoginBindingTest, AWatchWithAnAdministratorLeadsToTheRelationScreen) {
    const auto scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    const std::size_t shown = harness.toasts().size();
    // The watch number sits between two question marks in the scanned text. Only that part lands
    // in bindNumber, and editWatch becomes 2 for the relation screen.
    scan(*scanner, std::string("http://watch.example/bind?") + kOthersWatch + "?from=box");
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController()) !=
               nullptr;
    }));
    EXPECT_EQ(defaults().string("bindNumber"), kOthersWatch);
    EXPECT_EQ(defaults().integer("editWatch"), 2);
    EXPECT_EQ(harness.toasts().size(), shown) << "the relation screen opens without a message";
}

TEST_F(LoginBindingTest, ANewWatchIsNamedAndBoundAndTheFormComesBack) {
    const auto scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    scan(*scanner, kUnboundWatch);
    // An unbound watch asks for a name: a device_needs_name toast and then an input_name prompt
    // with a text field.
    ASSERT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
    EXPECT_EQ(harness.lastToast(), core::localized("device_needs_name"));
    ui::AlertView& prompt = harness.requireAlert();
    EXPECT_EQ(prompt.message(), core::localized("input_name"));
    ASSERT_NE(prompt.textFieldAtIndex(0), nullptr);
    harness.type(*prompt.textFieldAtIndex(0), "Ada");
    const std::size_t shown = harness.toasts().size();
    harness.answerAlert(core::localized("OK"));

    ASSERT_TRUE(waitFor([&] { return signInFormShown(); }));
    EXPECT_EQ(harness.toasts().size(), shown) << "a binding that succeeds shows no message";
    EXPECT_TRUE(login->loginBtn()->isEnabled());
    // The service now lists watch 2009 under user 1002.
    EXPECT_EQ(watchesBoundTo("1002"), std::vector<std::string>{"2009"});

    // The container comes only with the next sign-in, which finds the watch and makes it current.
    harness.settle();
    // Signing in again finds the bound watch, leaves the form and stores its bind number under
    // binnumber.
    signIn(kEmptyAccount, kDemoPassword);
    ASSERT_TRUE(waitFor([&] { return !signInFormShown(); }));
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), kUnboundWatch);
}

} // namespace
