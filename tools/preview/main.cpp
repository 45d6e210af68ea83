// quorvane-preview: the view kinds of the user-interface layer on a phone-sized screen, in a desktop
// window when there is a display, else as pictures of each screen written into a folder.

#include "platform/core/Clock.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Configuration.h"
#include "platform/core/ManualClock.h"
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DesktopHost.h"
#include "platform/ui/render/TextLayout.h"
#include "tools/preview/CatalogueViewController.h"
#include "tools/preview/PreviewTour.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

struct Arguments {
    std::filesystem::path screenshots = "quorvane-screenshots";
    bool headless = false;
    double zoom = 0;
};

// The zoom of the window: a positive number, or 0 for the host's own choice.
bool takeZoom(const std::string& text, double& zoom) {
    double value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < 0)
        return false;
    zoom = value;
    return true;
}

core::CommandLine commandLine(Arguments& arguments) {
    core::CommandLine line(
        "quorvane-preview",
        "  With a display it opens a window; without one, or with --headless, it writes a\n"
        "  picture of each screen into the folder.");
    line.flag("headless", "write the pictures without opening a window",
              [&arguments] { arguments.headless = true; });
    line.option("screenshots", "FOLDER", "where the pictures go (default: ./quorvane-screenshots)",
                [&arguments](const std::string& value) {
                    arguments.screenshots = value;
                    return true;
                });
    line.option("zoom", "FACTOR", "the window's zoom (default: the host's choice)",
                [&arguments](const std::string& value) { return takeZoom(value, arguments.zoom); });
    return line;
}

// The preview keeps no state of its own: a fresh home that goes when it ends.
std::filesystem::path makeTemporaryHome() {
    std::string folder = (std::filesystem::temp_directory_path() / "quorvane-preview-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        return {};
    }
    core::Paths::setHome(folder);
    core::UserSettings::reload();
    core::Configuration::reload();
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (const auto exit = commandLine(arguments).parse(argc, argv))
        return *exit;
    const std::filesystem::path home = makeTemporaryHome();
    if (home.empty()) {
        std::cerr << "quorvane-preview: cannot make a temporary home\n";
        return 1;
    }
    const bool headless = arguments.headless || !ui::render::DesktopHost::hasDisplay();
    std::shared_ptr<core::ManualClock> clock;
    if (headless) {
        clock = std::make_shared<core::ManualClock>(core::SystemClock().wallNow());
        core::Clock::install(clock);
    }
    ui::render::TextLayout::installAsFontMeasurer();
    auto window = std::make_shared<ui::Window>(ui::Screen::shared().bounds());
    window->makeKeyAndVisible();
    auto catalogue = std::make_shared<preview::CatalogueViewController>();
    window->setRootViewController(ui::NavigationController::make(catalogue));

    int status = 0;
    if (headless) {
        const std::filesystem::path folder = std::filesystem::absolute(arguments.screenshots);
        const auto written = preview::PreviewTour(window, catalogue, *clock).writeScreenshots(folder);
        if (written.size() == catalogue->entries().size() + 1) {
            std::cout << "Headless: wrote " << written.size() << " screenshots into " << folder.string()
                      << "\n";
        } else {
            std::cerr << "quorvane-preview: could not write the screenshots into " << folder.string() << "\n";
            status = 1;
        }
    } else {
        ui::render::DesktopHost host(window, {"Quorvane preview", arguments.zoom});
        host.run();
    }
    window->setRootViewController(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
