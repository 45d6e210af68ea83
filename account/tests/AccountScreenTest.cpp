/*
 * Prepares each account screen test with fixed language, version and timezone defaults and the
 * sign-in screen at the root, and adds helpers that push, tap and wait, and read a request's
 * parameter.
 */
#include "account/tests/AccountScreenTest.h"

#include "account/LoginViewController.h"
#include "platform/ui/NavigationController.h"


void AccountScreenTest::SetUp() {
    BindingTest::SetUp();
    defaults().set("currentLanguage_phone", "1");
    defaults().set("currentVersion", "10203");
    defaults().set("currentTimezone", "8");
    showSignIn();
    harness.settle();
}

void AccountScreenTest::push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, true);
    harness.settle();
}

void AccountScreenTest::tapAndWaitForRequest(const std::string& title) {
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap(title); })) << title;
}

bool AccountScreenTest::waitForToast(const std::string& text) {
    const bool shown = waitFor([&] { return harness.lastToast() == text; });
    harness.settle();
    return shown;
}

std::string AccountScreenTest::parameter(const std::string& action, const std::string& key) const {
    for (const auto& [name, value] : lastParameters(action)) {
        if (name == key)
            return value;
    }
    // A key missing from the action's last parameters gives '(absent)', distinct from a present
    // empty value; the first matching name wins.
    return "(absent)";
}
