/*
 * Implements the MessagesTest helpers: opening a screen the way the root container does, and
 * reading back the requests the simulated service logged.
 */
#include "messages/tests/MessagesTest.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

// Signs in before posting so the notification reaches a signed-in root container; settle lets the
// resulting push finish before the top controller is read.
std::shared_ptr<ui::ViewController> MessagesTest::openFromRootContainer(const std::string& notification) {
    showSignIn();
    signInAsDemo();
    core::NotificationCenter::shared().post(notification);
    harness.settle();
    return navigation->topViewController();
}

std::vector<std::string> MessagesTest::actionsReceived() const {
    std::vector<std::string> actions;
    for (const auto& request : service.requests())
        actions.push_back(request.action);
    return actions;
}

std::vector<std::pair<std::string, std::string>> MessagesTest::lastParameters(const std::string& action) const {
    const auto request = lastRequest(action);
    if (!request)
        return {};
    return request->parameters;
}

// The count is taken before the step runs, so a request the step sends at once still counts as
// new.
bool MessagesTest::waitForAction(const std::string& action, const std::function<void()>& step) {
    const std::size_t before = countOf(action);
    step();
    return waitFor([&] { return countOf(action) > before; });
}
