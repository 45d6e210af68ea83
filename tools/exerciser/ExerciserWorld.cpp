/*
 * Builds the application world for a run and takes it down again. start prepares global state
 * (font measuring, no camera, the simulated service as endpoint, the store, cleared singletons),
 * then launches the app into the harness's window, waits for a push token, opens the push channel
 * and signs in, with each stage failing into problem_. The await methods drive the main run loop
 * under real-time bounds and count how often a bound ran out. The destructor stops the channel and
 * the app, drains pending work, stops the service and resets the shared singletons, so the next
 * world starts from the same state.
 */
#include "tools/exerciser/ExerciserWorld.h"

#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/media/CaptureDevice.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/AppDelegate.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

#include <chrono>

namespace exerciser {

namespace {

// A reply of the simulated service on loopback, and the work it starts: far within this.
constexpr std::chrono::milliseconds kReplyBound{3000};
// Replies that start further requests (a sign-in's watch list, a save's reload): rounds of them.
constexpr int kMostReplyRounds = 8;

bool noConnections() {
    return net::HttpConnection::unended() == 0;
}

} // namespace

ExerciserWorld::ExerciserWorld() = default;

ExerciserWorld::~ExerciserWorld() {
    // channel_ and app_ stay null when start failed before creating them.
    if (channel_)
        channel_->stop();
    if (app_)
        app_->applicationWillTerminate();
    // Posting threadExit and then running pending work lets the handlers finish before the service
    // they may talk to is stopped.
    core::NotificationCenter::shared().post("threadExit");
    harness_.runPending();
    service_.stop();
    // These are process-wide, so they are put back for any world built later.
    device::RemoteNotifications::shared().reset();
    media::CaptureDevice::setDefaultVideoDeviceFactory({});
    core::Localization::setLanguage("en");
}

// Valid only once start has created the app.
const std::shared_ptr<ui::NavigationController>& ExerciserWorld::navigation() const {
    return app_->nav();
}

bool ExerciserWorld::start() {
    // Screens size their labels as they are built: with the fonts that draw them, as main() has it,
    // so that the pictures checked are the application's.
    ui::render::TextLayout::installAsFontMeasurer();
    // No camera, whatever the machine has: the scanner shows its screen and reads nothing.
    media::CaptureDevice::setDefaultVideoDeviceFactory([] { return std::unique_ptr<media::FrameSource>(); });
    if (!service_.start()) {
        problem_ = "the simulated service did not start: " + service_.problem();
        return false;
    }
    // Pointed at the simulated service before launch, so the app's first requests reach it.
    service_.useAsServiceEndpoint();
    DataManager::shareInstance().createDataBaseAndTable();
    DataManager::shareInstance().createPhoto();
    // Cleared so counts such as fetchResults, which awaitPush uses as its baseline, hold nothing
    // from an earlier world.
    device::RemoteNotifications::shared().reset();
    device::SystemSounds::shared().reset();
    ui::kit::NotificationBanner::clearShown();
    ui::kit::Toast::clearShown();

    app_ = std::make_shared<AppDelegate>();
    app_->setWindow(harness_.window());
    if (!app_->applicationDidFinishLaunchingWithOptions(std::nullopt)) {
        problem_ = "the launch failed";
        return false;
    }
    // Launch is done once the app has stored its push token under "pToken"; the channel is created
    // only after that.
    if (!core::RunLoop::main().runUntil([] { return core::UserSettings::shared().contains("pToken"); })) {
        problem_ = "no push token";
        return false;
    }
    channel_ = device::PushChannel::create(device::RemoteNotifications::shared());
    if (!channel_->start()) {
        problem_ = "the push channel did not start";
        return false;
    }
    if (!signInFromSignInScreen()) {
        problem_ = "the sign-in did not reach the home screen";
        return false;
    }
    return true;
}

bool ExerciserWorld::awaitReplies() {
    // Each round waits up to kReplyBound for every connection to end, then runs pending work,
    // which may start new requests. A sign-in reply that starts a watch-list request ends round 0
    // with a connection open again, and round 1 waits for it. Still busy after kMostReplyRounds
    // rounds gives false without counting as waited out.
    for (int round = 0; round < kMostReplyRounds; ++round) {
        if (!core::RunLoop::main().runUntil(noConnections, kReplyBound)) {
            ++repliesWaitedOut_;
            return false;
        }
        harness_.runPending();
        if (noConnections())
            return true;
    }
    return false;
}

void ExerciserWorld::awaitPush(std::size_t pushesBefore) {
    auto& notifications = device::RemoteNotifications::shared();
    // Deliveries already handled, so only a new one counts below.
    const std::size_t handled = notifications.fetchResults().size();
    // A push for another account (the administrator of a watch the account only follows) never comes.
    const auto sentHere = [&] {
        const auto pushes = service_.sentPushes();
        // Only pushes sent after pushesBefore count, and only those for this login that went out
        // on at least one channel.
        for (std::size_t i = pushesBefore; i < pushes.size(); ++i) {
            if (pushes[i].loginId == kLoginId && pushes[i].channels > 0)
                return true;
        }
        return false;
    };
    // With no push for this account within the bound, only the replies are waited for and nothing
    // is counted as waited out.
    if (!core::RunLoop::main().runUntil([&] { return service_.sentPushes().size() > pushesBefore; }, kReplyBound) ||
        !sentHere()) {
        awaitReplies();
        return;
    }
    // The app has handled the push once fetchResults grows past the count taken above.
    const bool delivered =
        core::RunLoop::main().runUntil([&] { return notifications.fetchResults().size() > handled; }, kReplyBound);
    if (!delivered)
        ++pushesWaitedOut_;
    // Runs the work the push queued, then waits for the requests it started.
    harness_.runPending();
    awaitReplies();
}

bool ExerciserWorld::signInFromSignInScreen() {
    const auto login = std::dynamic_pointer_cast<LoginViewController>(navigation()->topViewController());
    // Only works from the sign-in screen with nothing presented over it.
    if (!login || navigation()->presentedViewController())
        return false;
    // Each field is cleared before typing, so earlier text is not joined to the account or
    // password.
    harness_.clear(*login->userTextfield());
    harness_.type(*login->userTextfield(), kAccount);
    harness_.clear(*login->passwordTextField());
    harness_.type(*login->passwordTextField(), kPassword);
    harness_.tap(*login->loginBtn());
    // An account without watches goes on to adding one rather than home.
    core::RunLoop::main().runUntil(
        [&] {
            return navigation()->topViewController() != login || navigation()->presentedViewController() ||
                   !ui::AlertView::visibleAlerts().empty();
        },
        kReplyBound);
    awaitReplies();
    harness_.settle();
    return std::dynamic_pointer_cast<SideslipViewController>(navigation()->topViewController()) != nullptr;
}

std::string ExerciserWorld::currentBindNumber() const {
    // Empty when the setting is missing.
    return core::UserSettings::shared().string("binnumber").value_or("");
}

std::set<std::string> ExerciserWorld::heldDeviceIds() {
    std::set<std::string> ids;
    service_.withStore([&](simulator::SimulatorStore& store) {
        // A watch without a DeviceID adds an empty string to the set; the bind numbers below are
        // handled the same way.
        for (const nlohmann::json& watch : store.devicesOf(kLoginId))
            ids.insert(net::jsonText(watch, "DeviceID").value_or(""));
    });
    return ids;
}

std::set<std::string> ExerciserWorld::heldBindNumbers() {
    std::set<std::string> numbers;
    service_.withStore([&](simulator::SimulatorStore& store) {
        for (const nlohmann::json& watch : store.devicesOf(kLoginId))
            numbers.insert(net::jsonText(watch, "BindNumber").value_or(""));
    });
    return numbers;
}

} // namespace exerciser
