/*
 * Helpers of GuardScreenTest: signing in the demo account at set-up, popping back to the stack's
 * second screen, and filtering the simulated service's record of requests by action.
 */
#include "location/tests/GuardScreenTest.h"

void GuardScreenTest::SetUp() {
    ScreenTest::SetUp();
    showSignIn();
    signInAsDemo();
}

void GuardScreenTest::closeScreens() {
    // The bottom two screens stay; the header names the second one the root container.
    while (navigation->viewControllers().size() > 2)
        navigation->popViewController(false);
    harness.settle();
}

std::vector<simulator::RecordedRequest> GuardScreenTest::requestsOf(const std::string& action) const {
    std::vector<simulator::RecordedRequest> found;
    for (const auto& request : service.requests()) {
        if (request.action == action)
            found.push_back(request);
    }
    return found;
}

std::vector<std::pair<std::string, std::string>>
GuardScreenTest::lastParameters(const std::string& action) const {
    const auto request = lastRequest(action);
    return request ? request->parameters : std::vector<std::pair<std::string, std::string>>{};
}

bool GuardScreenTest::waitForAction(const std::string& action, std::size_t count) {
    // The count covers all requests since the test began, so open passes the count seen before
    // plus one.
    return waitFor([&] { return requestsOf(action).size() >= count; });
}
