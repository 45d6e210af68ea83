#pragma once

#include "platform/ui/NavigationController.h"
#include "shell/tests/ScreenTest.h"

#include <memory>
#include <string>
#include <vector>

// Screen tests of binding a watch: what the simulated service received, and the pictures the steps
// leave in the test output.
class BindingTest : public ScreenTest {
protected:
    // The top screen when it is of that kind.
    template <typename Screen> std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
    // The actions the service received since the test began, in order.
    std::vector<std::string> actionsReceived() const;
    // The parameters of the latest request of that action; empty when there was none.
    std::vector<std::pair<std::string, std::string>> lastParameters(const std::string& action) const;
};
