#pragma once

#include "platform/core/ManualClock.h"
#include "platform/ui/testing/Person.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

namespace ui::testing {

struct HarnessOptions {
    Size screenSize{320, 568};
    double screenScale = 2.0;
    std::string systemVersion = "9.0";
    // A fresh application home in a temporary folder (settings and configuration reloaded from it).
    bool temporaryHome = true;
};

// The way screen tests drive screens, as a person would (Person): a key window of the screen's
// size, a manual clock (virtual time) on which every touch that lasts lets its time pass, and the
// platform version.
//
// Teardown lets 60 s of virtual time pass first, so that the test's one-shot timers (animations,
// transitions, toasts) end inside the test; a test that starts repeating timers stops them.
class Harness : public Person {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness() override;

    core::ManualClock& clock() { return clock_.clock(); }
    const std::filesystem::path& home() const { return home_; }

    // Makes the controller the window's root (it appears).
    void show(const std::shared_ptr<ViewController>& controller);
    // Puts the controller at the root of a navigation controller that becomes the window's root.
    std::shared_ptr<NavigationController> showInNavigation(const std::shared_ptr<ViewController>& controller);

private:
    void letTimePass(double seconds) override;

    std::filesystem::path home_;
    core::ManualClockScope clock_;
};

} // namespace ui::testing
