/*
 * Signs in through the sign-in screen as a person would, then stays on the home screen for the
 * given time. A TourGuide finds the screens and supplies the Person that types and taps. The main
 * run loop is driven from inside stay(), so the sign-in's request and the home screen's drawing
 * happen there.
 */
#include "app/HomeStay.h"

#include "account/LoginViewController.h"
#include "app/tour/TourGuide.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/render/DesktopHost.h"

namespace {

// The sign-in's request and the home screen's first screenful on a loaded machine, with room.
constexpr std::chrono::seconds kSignInBound{30};

} // namespace

HomeStay::HomeStay(std::shared_ptr<AppDelegate> app, const ui::render::DesktopHost* host)
    : app_(std::move(app)), host_(host) {}

bool HomeStay::stay(const std::string& account, const std::string& password, std::chrono::seconds atHome,
                    std::ostream& out) {
    TourGuide guide(app_);
    // Posted start-up work runs first, so that the sign-in screen can be on top.
    core::RunLoop::main().runPending();
    const auto login = guide.top<LoginViewController>();
    if (!login) {
        out << "Quorvane: the sign-in screen is not on top" << std::endl;
        return false;
    }
    ui::testing::Person& person = guide.person();
    // Each field is cleared before typing, so any text already in it is replaced rather than added
    // to.
    person.clear(*login->userTextfield());
    person.type(*login->userTextfield(), account);
    person.clear(*login->passwordTextField());
    person.type(*login->passwordTextField(), password);
    person.tap(*login->loginBtn());
    if (!core::RunLoop::main().runUntil([&] { return guide.atHome(); }, kSignInBound)) {
        out << "Quorvane: the sign-in did not reach the home screen" << std::endl;
        return false;
    }
    out << "Quorvane: at home" << std::endl;
    // Frames are counted from here, so the report covers only the stay; without a host, 0 is
    // reported.
    const std::uint64_t framesBefore = host_ ? host_->framesDrawn() : 0;
    core::RunLoop::main().runFor(atHome);
    if (!guide.atHome()) {
        out << "Quorvane: the home screen was left" << std::endl;
        return false;
    }
    out << "Quorvane: " << atHome.count() << " s at home, "
        << (host_ ? host_->framesDrawn() - framesBefore : 0) << " frames drawn" << std::endl;
    return true;
}
