#pragma once

#include "account/tests/BindingTest.h"
#include "platform/core/Localization.h"
#include "platform/ui/NavigationController.h"

#include <memory>
#include <string>

// Screen tests of the phone book, the friends and the health screens: the demo parent signed in
// (watch 2001, Lily, administered by the account), the screens opened as the menus open them.
class ContactsScreenTest : public BindingTest {
protected:
    static constexpr const char* kLily = "860000000000001";

    void SetUp() override;

    // Posts the menu's notification and answers the screen it pushed, once it stands.
    template <typename Screen> std::shared_ptr<Screen> open(const std::string& notification) {
        post(notification);
        return top<Screen>();
    }
    template <typename Screen> std::shared_ptr<Screen> top() {
        harness.settle();
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
    // Opens the left menu and taps its entry, as a person reaches the screen.
    template <typename Screen> std::shared_ptr<Screen> openFromLeftMenu(const std::string& titleKey) {
        post("showLeft");
        harness.settle();
        harness.tap(core::localized(titleKey));
        return top<Screen>();
    }
    void post(const std::string& notification);
    // Signs the demo parent in again with the phone in that language ("zh-Hans", "zh-Hant" or "en"),
    // which the service then writes its texts in.
    void signInAgainIn(const std::string& language);
    // Waits for a request of the action after the step; false when none came.
    bool waitForAction(const std::string& action, const std::function<void()>& step);
    // The value of the key in the latest request of the action.
    std::string sent(const std::string& action, const std::string& key) const;
};
