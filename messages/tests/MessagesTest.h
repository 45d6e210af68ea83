#pragma once

#include "shell/tests/ScreenTest.h"

#include <string>
#include <utility>
#include <vector>

// Screen tests of the message, media and application-settings screens: the demo account signed in
// against the simulated service, what the service received, and pictures in the test output.
class MessagesTest : public ScreenTest {
protected:
    // Signs the demo account in (its first watch current) and opens the screen of the notification
    // as the root container does; answers the screen on top.
    std::shared_ptr<ui::ViewController> openFromRootContainer(const std::string& notification);
    // The actions received since the test began, in order.
    std::vector<std::string> actionsReceived() const;
    // The parameters of the latest request of that action; empty when there was none.
    std::vector<std::pair<std::string, std::string>> lastParameters(const std::string& action) const;
    // Runs the step and waits until the service has received one more request of that action.
    bool waitForAction(const std::string& action, const std::function<void()>& step);
};
