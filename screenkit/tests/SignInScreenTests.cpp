#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/SignInScreen.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

class StandInSignIn : public ui::ViewController, public SignInScreen {};

struct StackCase {
    const char* name;
    std::vector<bool> signIn;             // the stack from the bottom: which screens are sign-in screens
    std::optional<std::size_t> returnsTo; // the screen left on top, or none when nothing pops
};

// The return to sign-in knows the sign-in screen only as a SignInScreen: any screen that is one
// stops the pop, the bottom-most first, and a stack without one is left as it stands.
TEST(SignInScreen, ReturnToSignInPopsToTheBottomMostSignInScreen) {
    const StackCase cases[] = {
        {"a sign-in at the bottom", {true, false, false}, 0},
        {"two, the lower one wins", {false, true, false, true, false}, 1},
        {"the top one itself", {false, false, true}, 2},
        {"none in the stack", {false, false, false}, std::nullopt},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::testing::Harness harness;
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        for (const bool signIn : c.signIn)
            screens.push_back(signIn ? std::make_shared<StandInSignIn>()
                                     : std::make_shared<ui::ViewController>());
        const auto navigation = harness.showInNavigation(screens.front());
        for (std::size_t i = 1; i < screens.size(); ++i)
            navigation->pushViewController(screens[i], false);
        harness.settle();

        returnToSignIn(*screens.back());
        harness.settle();
        const std::size_t top = c.returnsTo.value_or(screens.size() - 1);
        EXPECT_EQ(navigation->topViewController(), screens[top]);
        EXPECT_EQ(navigation->viewControllers().size(), top + 1);
    }
}

} // namespace
