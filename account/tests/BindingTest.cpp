/*
 * Implements BindingTest's helpers. Request lists are read from the simulated service. Pictures of
 * the harness window are written as PNG files into the test output directory, and picture() also
 * fails the test once for each text the window shows cut, giving the room it had and the width it
 * needed.
 */
#include "account/tests/BindingTest.h"

#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextFit.h"

#include <filesystem>

// Collects the action name of every request the service recorded, keeping the service's order.
std::vector<std::string> BindingTest::actionsReceived() const {
    std::vector<std::string> actions;
    for (const auto& request : service.requests())
        actions.push_back(request.action);
    return actions;
}

std::vector<std::pair<std::string, std::string>> BindingTest::lastParameters(const std::string& action) const {
    const auto request = lastRequest(action);
    return request ? request->parameters : std::vector<std::pair<std::string, std::string>>{};
}

// Pending work runs first, so the file shows the screen after queued updates have been applied.
void BindingTest::savePicture(const std::string& name) {
    harness.runPending();
    const std::filesystem::path path = std::filesystem::path(QUORVANE_TEST_OUTPUT_DIR) / (name + ".png");
    ASSERT_TRUE(ui::render::Screenshot::writePNG(*harness.window(), path)) << path;
}

// A failed write only ends savePicture, so the cut-text checks below still run.
void BindingTest::picture(const std::string& name) {
    savePicture(name);
    for (const auto& cut : ui::render::cutTexts(*harness.window()))
        ADD_FAILURE() << name << ": \"" << cut.text << "\" is cut (" << cut.room.width << " for "
                      << cut.needed.width << ")";
}
