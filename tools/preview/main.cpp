// quorvane-preview: the view kinds of the user-interface layer on a phone-sized screen, in a desktop
// window when there is a display, else as pictures of each screen written into a folder.

#include "platform/core/Clock.h"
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

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Defaults when no flag is given: pictures go into a folder relative to the working directory, a
// display decides between window and pictures, and zoom stays 0 and is handed to the desktop host
// unchanged.
struct Arguments {
    std::filesystem::path screenshots = "quorvane-screenshots";
    bool headless = false;
    double zoom = 0;
};

void usage() {
    std::cerr << "usage: quorvane-preview [--headless] [--screenshots FOLDER] [--zoom FACTOR]\n"
                 "  With a display it opens a window; without one, or with --headless, it writes a\n"
                 "  picture of each screen into the folder (default: ./quorvane-screenshots).\n";
}

// Any unknown argument, or --screenshots or --zoom given last without its value, yields nullopt,
// so main prints the usage and exits with 2; a flag given twice keeps its last value.
std::optional<Arguments> parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--screenshots" && i + 1 < argc) {
            arguments.screenshots = argv[++i];
        } else if (argument == "--headless") {
            arguments.headless = true;
        } else if (argument == "--zoom" && i + 1 < argc) {
            // atof returns 0 for text that is not a number, which is the same as leaving --zoom
            // out.
            arguments.zoom = std::atof(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

// The preview keeps no state of its own: a fresh home that goes when it ends.
std::filesystem::path makeTemporaryHome() {
    // mkdtemp replaces the trailing XXXXXX inside the string itself, so the template must end in
    // those six characters and the string must be writable through data().
    std::string folder = (std::filesystem::temp_directory_path() / "quorvane-preview-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        return {};
    }
    // The reloads come after setHome, so the settings and the configuration are read again with
    // the new home in place.
    core::Paths::setHome(folder);
    core::UserSettings::reload();
    core::Configuration::reload();
    return folder;
}

} // namespace

int main(int argc, char** argv) {
    const auto arguments = parse(argc, argv);
    if (!arguments) {
        usage();
        return 2;
    }
    const std::filesystem::path home = makeTemporaryHome();
    if (home.empty()) {
        std::cerr << "quorvane-preview: cannot make a temporary home\n";
        return 1;
    }
    // Pictures are written either on request or whenever there is no display to open a window on.
    const bool headless = arguments->headless || !ui::render::DesktopHost::hasDisplay();
    std::shared_ptr<core::ManualClock> clock;
    if (headless) {
        // Only the headless run gets a manual clock, started at the current wall time and
        // installed for all code, so the tour can move time itself; in window mode clock stays
        // null and is only dereferenced in the headless branch.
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
        const std::filesystem::path folder = std::filesystem::absolute(arguments->screenshots);
        const auto written = preview::PreviewTour(window, catalogue, *clock).writeScreenshots(folder);
        // The tour should write one picture for the catalogue plus one per entry; any fewer counts
        // as a failure and sets the exit status to 1.
        if (written.size() == catalogue->entries().size() + 1) {
            std::cout << "Headless: wrote " << written.size() << " screenshots into " << folder.string()
                      << "\n";
        } else {
            std::cerr << "quorvane-preview: could not write the screenshots into " << folder.string() << "\n";
            status = 1;
        }
    } else {
        ui::render::DesktopHost host(window, {"Quorvane preview", arguments->zoom});
        host.run();
    }
    // The screens are detached from the window before the home folder is deleted; a failed
    // deletion is ignored through the error code and does not change the status.
    window->setRootViewController(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
