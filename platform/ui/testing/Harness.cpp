/*
 * Sets up and tears down the shared UI state that screen tests run in. The constructor can point
 * the application's home at a fresh temporary folder, then sets the screen, device and keyboard
 * singletons from the options. It also clears recorded toasts and animations and installs a white
 * key window of the screen's size. The destructor dismisses alerts and lets 60 seconds of virtual
 * time pass. It then detaches every view, runs pending work, resets the singletons and deletes the
 * temporary home.
 */
#include "platform/ui/testing/Harness.h"

#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"

#include <cstdlib>

namespace ui::testing {

namespace {

constexpr double kDrainSeconds = 60;

std::filesystem::path makeTemporaryHome() {
    // These variables are unset so the home and languages come from the temporary folder and the
    // defaults, not from the environment running the tests.
    for (const char* name : {"QUORVANE_HOME", "QUORVANE_PREFERRED_LANGUAGES", "LANGUAGE", "LANG"}) {
        ::unsetenv(name);
    }
    std::string folder = (std::filesystem::temp_directory_path() / "quorvane-ui-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why it gets the string's writable
    // buffer. On failure it returns null.
    if (!::mkdtemp(folder.data())) {
        throw HarnessError("cannot make a temporary home");
    }
    core::Paths::setHome(folder);
    // The reloads must come after setHome so that settings and configuration are read from the new
    // folder.
    core::UserSettings::reload();
    core::Configuration::reload();
    return folder;
}

} // namespace

Harness::Harness(HarnessOptions options) {
    if (options.temporaryHome) {
        home_ = makeTemporaryHome();
    }
    Screen::shared().setSize(options.screenSize);
    Screen::shared().setScale(options.screenScale);
    Device::shared().setSystemVersion(options.systemVersion);
    Keyboard::reset();
    kit::Toast::clearShown();
    ViewAnimation::clearRecorded();
    auto window = std::make_shared<Window>(Screen::shared().bounds());
    window->setBackgroundColor(Color::white());
    window->makeKeyAndVisible();
    setWindow(std::move(window));
    runPending();
}

Harness::~Harness() {
    AlertView::dismissAll();
    clock_.advance(core::seconds(kDrainSeconds));
    Transition::finishPending();
    if (auto* first = dynamic_cast<View*>(Responder::currentFirstResponder())) {
        first->resignFirstResponder();
    }
    window()->setRootViewController(nullptr);
    // The subviews are copied first, because each removeFromSuperview changes the window's list
    // while it is being walked.
    for (const auto& child : std::vector(window()->subviews())) {
        child->removeFromSuperview();
    }
    core::RunLoop::main().runPending();
    setWindow(nullptr);
    Application::shared().reset();
    Keyboard::reset();
    Screen::shared().reset();
    Device::shared().reset();
    TextField::setTextInputModePrimaryLanguage("en-US");
    if (!home_.empty()) {
        core::UserSettings::shared().synchronize(); // a write still due would make the home again
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(home_, error);
    }
}

void Harness::show(const std::shared_ptr<ViewController>& controller) {
    window()->setRootViewController(controller);
    settle();
}

std::shared_ptr<NavigationController>
Harness::showInNavigation(const std::shared_ptr<ViewController>& controller) {
    auto navigation = NavigationController::make(controller);
    show(navigation);
    return navigation;
}

void Harness::letTimePass(double seconds) {
    clock_.advance(core::seconds(seconds));
}

} // namespace ui::testing
