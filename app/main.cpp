// The application: the start-up of the phone application on this machine's stand-in platform, in a
// desktop window when a display is present, else a headless walk along the main road.
//   quorvane [--headless [--first-screen]] [--screenshots FOLDER] [--account PHONE] [--launch-push PAYLOAD]
//            [--stay-home SECONDS]
// The password of the headless walk and of a stay at home comes from QUORVANE_DEMO_PASSWORD or
// standard input (DemoPassword).
#include "app/DemoPassword.h"
#include "app/HeadlessWalk.h"
#include "app/HomeStay.h"
#include "app/SdlAudioDevices.h"
#include "app/SdlSystemSoundPlayer.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Configuration.h"
#include "platform/core/HomeLock.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/device/UrlOpener.h"
#include "platform/map/GazetteerFile.h"
#include "platform/map/PlaceProvider.h"
#include "platform/net/TlsLibraries.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DesktopHost.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/AppDelegate.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

struct Options {
    bool headless = false;
    // Headless, only the first screen's picture, then the end: a start as a benchmark times it.
    bool firstScreen = false;
    std::filesystem::path screenshots;
    std::string account = "13800000001";
    // The push the application is started from, as when a person opens it from a notification.
    std::optional<nlohmann::json> launchPush;
    // Signed in as the account and left on the home screen, in the window or headless, instead of the walk.
    std::optional<std::chrono::seconds> stayHome;
};

core::CommandLine commandLine(Options& options) {
    core::CommandLine line(
        "quorvane", "  With a display it opens a phone-sized window; without one, or with --headless, it\n"
                    "  walks the main road as the account and writes a screenshot of each step; its password\n"
                    "  comes from QUORVANE_DEMO_PASSWORD or standard input.");
    line.flag("headless", "walk the main road without a window", [&options] { options.headless = true; });
    line.flag("first-screen", "only write the first screen headless and end (to time the start)", [&options] {
        options.headless = true;
        options.firstScreen = true;
    });
    line.option("screenshots", "FOLDER", "where the walk writes its screenshots",
                [&options](const std::string& value) {
                    options.screenshots = value;
                    return true;
                });
    line.option("account", "PHONE", "the account the walk signs in as (default 13800000001)",
                [&options](const std::string& value) {
                    options.account = value;
                    return true;
                });
    line.option("launch-push", "PAYLOAD",
                "start as if opened from this push, a JSON object such as\n"
                "{\"aps\":{\"alert\":\"Hello\"},\"Content\":[4,\"2001\",\"\"]}",
                [&options](const std::string& value) {
                    auto payload = nlohmann::json::parse(value, nullptr, false);
                    if (!payload.is_object())
                        return false;
                    options.launchPush = std::move(payload);
                    return true;
                });
    line.option("stay-home", "SECONDS",
                "instead of the walk, sign in as the account and stay on the home screen; after\n"
                "SECONDS say so and run on until ended (what memory measures, see app/bench)",
                [&options](const std::string& value) {
                    int seconds = -1;
                    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
                    if (error != std::errc() || end != value.data() + value.size() || seconds < 0)
                        return false;
                    options.stayHome = std::chrono::seconds(seconds);
                    return true;
                });
    return line;
}

// Signed in and left on the home screen; then on until the window is closed or the process ended.
int stayHome(const std::shared_ptr<AppDelegate>& app, ui::render::DesktopHost* host, const Options& options) {
    const auto password = demoPassword(std::cin);
    if (!password) {
        std::cerr << "Quorvane: no password to sign in with: set QUORVANE_DEMO_PASSWORD or give it on standard input"
                  << std::endl;
        return 2;
    }
    if (host && !host->start()) {
        std::cerr << "Quorvane: the window did not open" << std::endl;
        return 1;
    }
    if (!HomeStay(app, host).stay(options.account, *password, *options.stayHome, std::cout))
        return 1;
    if (host)
        host->run();
    else
        core::RunLoop::main().run();
    app->applicationWillTerminate();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    net::deferGnuTlsInitialisation();
    Options options;
    if (const auto exit = commandLine(options).parse(argc, argv))
        return *exit;
    // One home, one running application: a second would share the store and the settings with the
    // first and hold the store's write lock against it.
    const core::HomeLock homeLock(core::Paths::home());
    if (homeLock.outcome() == core::HomeLock::Outcome::TakenByOther) {
        std::cerr << "Quorvane is already running on the home " << core::Paths::home().string()
                  << "; this start ends. Close the other one first, or give this one another home"
                  << " (QUORVANE_HOME)." << std::endl;
        return 3;
    }
    if (homeLock.outcome() == core::HomeLock::Outcome::Unavailable)
        std::cerr << "Quorvane: cannot tell whether another Quorvane runs on this home: " << homeLock.reason()
                  << std::endl;
    const core::Configuration configuration = core::Configuration::current();
    std::cout << "Quorvane: service " << configuration.serviceEndpoint << ", files "
              << configuration.fileServerHost << ", pushes " << configuration.pushChannel << ", home "
              << core::Paths::home().string() << std::endl;

    // Screens size their labels as they are built, so they must measure with the fonts that draw them.
    ui::render::TextLayout::installAsFontMeasurer();
    // Place searches find the demo's schools and homes around its watches.
    if (auto places = map::GazetteerFile::load(core::Paths::resources() / "places" / "demo.json"))
        map::PlaceProvider::install(std::move(places));
    auto app = std::make_shared<AppDelegate>();
    app->setWindow(std::make_shared<ui::Window>(ui::Screen::shared().bounds()));
    const bool desktop = !options.headless && ui::render::DesktopHost::hasDisplay();
    std::unique_ptr<ui::render::DesktopHost> host;
    std::shared_ptr<SdlSystemSoundPlayer> sounds;
    if (desktop) {
        host = std::make_unique<ui::render::DesktopHost>(app->window());
        device::UrlOpener::shared().setOpensOnDesktop(true);
        // Both open SDL's audio at their first sound or voice, not before the first screen. Without a
        // sound device the sounds are only recorded, and the chat records a tone and plays silently.
        sounds = SdlSystemSoundPlayer::make();
        device::SystemSounds::shared().setPlayer(sounds);
        SdlAudioDevices::install();
    }
    if (options.launchPush)
        device::RemoteNotifications::shared().setLaunchRemoteNotification(options.launchPush);
    app->applicationDidFinishLaunchingWithOptions(
        device::RemoteNotifications::shared().launchRemoteNotification());
    const auto pushes = device::PushChannel::create(device::RemoteNotifications::shared());
    if (!pushes->start())
        std::cout << "Quorvane: the push channel is not a loopback address; no pushes" << std::endl;

    if (options.stayHome) {
        const int status = stayHome(app, host.get(), options);
        if (desktop) {
            device::SystemSounds::shared().setPlayer(nullptr);
            SdlAudioDevices::remove();
        }
        return status;
    }
    if (desktop) {
        host->run();
        app->applicationWillTerminate();
        device::SystemSounds::shared().setPlayer(nullptr); // let go before the window takes SDL down
        SdlAudioDevices::remove();
        return 0;
    }
    if (options.screenshots.empty())
        options.screenshots = core::Paths::caches() / "screenshots";
    if (options.firstScreen) {
        const bool drawn = HeadlessWalk(app, options.screenshots).captureFirstScreen();
        app->applicationWillTerminate();
        return drawn ? 0 : 1;
    }
    const auto password = demoPassword(std::cin);
    if (!password) {
        std::cerr << "Quorvane: no password for the walk: set QUORVANE_DEMO_PASSWORD or give it on standard input"
                  << std::endl;
        return 2;
    }
    std::cout << "Quorvane: no display; walking the main road as " << options.account << ", screenshots in "
              << options.screenshots.string() << std::endl;
    const bool reached = HeadlessWalk(app, options.screenshots).run(options.account, *password);
    app->applicationWillTerminate();
    std::cout << (reached ? "Quorvane: every step reached" : "Quorvane: the walk stopped early") << std::endl;
    return reached ? 0 : 1;
}
