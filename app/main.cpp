// The application: the start-up of the phone application on this machine's stand-in platform, in a
// desktop window when a display is present, else a headless walk along the main road.
//   quorvane [--headless] [--screenshots FOLDER] [--account PHONE --password PASSWORD]
//            [--launch-push PAYLOAD]
#include "app/HeadlessWalk.h"
#include "app/SdlSystemSoundPlayer.h"
#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/device/UrlOpener.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DesktopHost.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/AppDelegate.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
    std::filesystem::path screenshots;
    std::string account = "13800000001";
    std::string password = "123456";
    // The push the application is started from, as when a person opens it from a notification.
    std::optional<nlohmann::json> launchPush;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (option == "--screenshots")
            options.screenshots = value;
        else if (option == "--account")
            options.account = value;
        else if (option == "--password")
            options.password = value;
        else if (option == "--launch-push") {
            auto payload = nlohmann::json::parse(value, nullptr, false);
            if (!payload.is_object())
                return false;
            options.launchPush = std::move(payload);
        } else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr
            << "usage: quorvane [--headless] [--screenshots FOLDER] [--account PHONE --password PASSWORD]\n"
               "                [--launch-push PAYLOAD]\n"
               "  --launch-push  start as if opened from this push, a JSON object such as\n"
               "                 {\"aps\":{\"alert\":\"Hello\"},\"Content\":[4,\"2001\",\"\"]}\n";
        return 2;
    }
    const core::Configuration configuration = core::Configuration::current();
    std::cout << "Quorvane: service " << configuration.serviceEndpoint << ", files "
              << configuration.fileServerHost << ", pushes " << configuration.pushChannel << ", home "
              << core::Paths::home().string() << std::endl;

    // Screens size their labels as they are built, so they must measure with the fonts that draw them.
    ui::render::TextLayout::installAsFontMeasurer();
    auto app = std::make_shared<AppDelegate>();
    app->setWindow(std::make_shared<ui::Window>(ui::Screen::shared().bounds()));
    const bool desktop = !options.headless && ui::render::DesktopHost::hasDisplay();
    std::unique_ptr<ui::render::DesktopHost> host;
    std::shared_ptr<SdlSystemSoundPlayer> sounds;
    if (desktop) {
        host = std::make_unique<ui::render::DesktopHost>(app->window());
        device::UrlOpener::shared().setOpensOnDesktop(true);
        sounds = SdlSystemSoundPlayer::open(); // none without a sound device: the sounds are only recorded
        device::SystemSounds::shared().setPlayer(sounds);
    }
    if (options.launchPush)
        device::RemoteNotifications::shared().setLaunchRemoteNotification(options.launchPush);
    app->applicationDidFinishLaunchingWithOptions(
        device::RemoteNotifications::shared().launchRemoteNotification());
    const auto pushes = device::PushChannel::create(device::RemoteNotifications::shared());
    if (!pushes->start())
        std::cout << "Quorvane: the push channel is not a loopback address; no pushes" << std::endl;

    if (desktop) {
        host->run();
        device::SystemSounds::shared().setPlayer(nullptr); // let go before the window takes SDL down
        return 0;
    }
    if (options.screenshots.empty())
        options.screenshots = core::Paths::caches() / "screenshots";
    std::cout << "Quorvane: no display; walking the main road as " << options.account << ", screenshots in "
              << options.screenshots.string() << std::endl;
    const bool reached = HeadlessWalk(app, options.screenshots).run(options.account, options.password);
    std::cout << (reached ? "Quorvane: every step reached" : "Quorvane: the walk stopped early") << std::endl;
    return reached ? 0 : 1;
}
