#include "app/HeadlessWalk.h"

#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/media/CaptureDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "shell/AppDelegate.h"
#include "shell/SideslipViewController.h"

#include <chrono>
#include <iostream>
#include <string>

HeadlessWalk::HeadlessWalk(std::shared_ptr<AppDelegate> app, std::filesystem::path folder)
    : app_(std::move(app)), folder_(std::move(folder)) {}

void HeadlessWalk::pause(double seconds) {
    core::RunLoop::main().runFor(core::seconds(seconds));
    app_->window()->layoutIfNeeded();
}

bool HeadlessWalk::waitFor(const std::function<bool()>& condition, double seconds) {
    const bool held = core::RunLoop::main().runUntil(
        condition, std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
    pause(0.5);
    return held;
}

bool HeadlessWalk::capture(const std::string& name) {
    ++step_;
    const std::string prefix = (step_ < 10 ? "0" : "") + std::to_string(step_) + "-";
    const std::filesystem::path file = folder_ / (prefix + name + ".png");
    const bool written = ui::render::Screenshot::writePNG(*app_->window(), file);
    std::cout << (written ? "  wrote " : "  could not write ") << file.string() << std::endl;
    return written;
}

template <class Screen>
bool HeadlessWalk::reachTop(double seconds, const std::string& missed, const std::string& shownInstead) {
    const auto navigation = app_->nav();
    if (waitFor([&] { return std::dynamic_pointer_cast<Screen>(navigation->topViewController()) != nullptr; },
                seconds))
        return true;
    std::cout << "  " << missed << std::endl;
    capture(shownInstead);
    return false;
}

bool HeadlessWalk::captureFirstScreen() {
    core::RunLoop::main().runPending();
    return capture("first-screen");
}

bool HeadlessWalk::run(const std::string& account, const std::string& password) {
    const auto navigation = app_->nav();
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front());
    if (!login)
        return false;
    pause(0.5);
    login->userTextfield()->setText(account);
    login->passwordTextField()->setText(password);
    bool reached = capture("sign-in");

    login->loginBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    if (!reachTop<SideslipViewController>(15, "the home screen was not reached", "sign-in-failed"))
        return false;
    pause(1.0);
    reached = capture("home") && reached;

    core::NotificationCenter::shared().post("showLeft");
    pause(1.0);
    reached = capture("left-menu") && reached;
    if (media::CaptureDevice::isCameraAvailable())
        reached = bindTheWatchTheCameraSees() && reached;
    return reached;
}

bool HeadlessWalk::bindTheWatchTheCameraSees() {
    const auto navigation = app_->nav();
    core::NotificationCenter::shared().post("showLeft"); // the menu closes again
    core::NotificationCenter::shared().post("showAddView");
    if (!reachTop<EditHeadAndNameViewController>(10, "the scanner read no watch it could bind", "scanner"))
        return false;
    pause(0.5);
    bool reached = capture("relation");
    std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController())->showNext();
    if (!reachTop<SideslipViewController>(10, "the scanned watch was not bound", "binding-failed"))
        return false;
    core::NotificationCenter::shared().post("selectBaby");
    pause(1.0);
    return capture("watch-list") && reached;
}
