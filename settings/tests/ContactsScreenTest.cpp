/*
 * Fixture steps shared by the phone-book, friend and health screen tests: signing in as the demo
 * parent, posting menu notifications and waiting for the service's requests.
 */
#include "settings/tests/ContactsScreenTest.h"

#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"

void ContactsScreenTest::SetUp() {
    BindingTest::SetUp();
    showSignIn();
    signInAsDemo();
    ASSERT_EQ(defaults().string("binnumber"), kLily);
    // The home screen's poll would rewrite the readings the tests set.
    post("threadExit");
}

void ContactsScreenTest::signInAgainIn(const std::string& language) {
    navigation->popToRootViewController(false);
    harness.settle();
    core::Localization::setLanguage(language);
    // The phone language is also stored as a code: 2 for zh-Hans, 3 for zh-Hant and 1 for anything
    // else.
    defaults().set("currentLanguage_phone", language == "zh-Hans" ? "2" : language == "zh-Hant" ? "3" : "1");
    signInAsDemo();
    post("threadExit");
}

void ContactsScreenTest::post(const std::string& notification) {
    core::NotificationCenter::shared().post(notification);
    // Runs the pending work so the notification's observers have acted before the caller looks.
    harness.runPending();
}

bool ContactsScreenTest::waitForAction(const std::string& action, const std::function<void()>& step) {
    // Counts first, so only a request made by the step ends the wait.
    const std::size_t before = countOf(action);
    step();
    return waitFor([&] { return countOf(action) > before; });
}

std::string ContactsScreenTest::sent(const std::string& action, const std::string& key) const {
    for (const auto& [name, value] : lastParameters(action)) {
        if (name == key)
            return value;
    }
    // Answers <absent> when the key was not sent, so a missing key and an empty value differ.
    return "<absent>";
}
