#include "location/tests/GuardScreenTest.h"

#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextFit.h"

#include <filesystem>

void GuardScreenTest::SetUp() {
    ScreenTest::SetUp();
    showSignIn();
    signInAsDemo();
}

void GuardScreenTest::closeScreens() {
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
    return waitFor([&] { return requestsOf(action).size() >= count; });
}

void GuardScreenTest::savePicture(const std::string& name) {
    harness.runPending();
    const std::filesystem::path path = std::filesystem::path(QUORVANE_TEST_OUTPUT_DIR) / (name + ".png");
    ASSERT_TRUE(ui::render::Screenshot::writePNG(*harness.window(), path)) << path;
    for (const auto& cut : ui::render::cutTexts(*harness.window()))
        ADD_FAILURE() << name << ": \"" << cut.text << "\" needs " << cut.needed.width << " x " << cut.needed.height
                      << " in " << cut.room.width << " x " << cut.room.height;
}
