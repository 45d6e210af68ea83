#pragma once

#include "account/tests/BindingTest.h"

#include <memory>
#include <string>
#include <typeinfo>

// Screen tests of the account's own screens (registration, recovery, password change, the watch's
// information): the sign-in screen at the bottom of the stack, as the start-up shows it.
class AccountScreenTest : public BindingTest {
protected:
    void SetUp() override;

    // Waits until a screen of that kind is on top.
    template <typename Screen> std::shared_ptr<Screen> waitForTop() {
        EXPECT_TRUE(waitFor([&] { return top<Screen>() != nullptr; })) << typeid(Screen).name();
        harness.settle();
        return top<Screen>();
    }
    // Pushes the screen as its opener would and lets it appear.
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // Taps the control with that title and waits for the request it sends to be received.
    void tapAndWaitForRequest(const std::string& title);
    // Waits until the newest toast is that text.
    bool waitForToast(const std::string& text);
    std::string parameter(const std::string& action, const std::string& key) const;
};
