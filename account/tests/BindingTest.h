#pragma once

#include "shell/tests/ScreenTest.h"

#include <string>
#include <vector>

// Screen tests of binding a watch: what the simulated service received, and the pictures the steps
// leave in the test output.
class BindingTest : public ScreenTest {
protected:
    // The actions the service received since the test began, in order.
    std::vector<std::string> actionsReceived() const;
    // The parameters of the latest request of that action; empty when there was none.
    std::vector<std::pair<std::string, std::string>> lastParameters(const std::string& action) const;
    // Writes a picture of the window into the test output.
    void savePicture(const std::string& name);
};
