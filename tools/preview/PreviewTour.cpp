/*
 * Runs the catalogue without a display, on virtual time. advance moves the manual clock, runs the
 * main loop's pending work and lays out the window. writeScreenshots pictures the list, then for
 * each entry opens it, waits its settle time, pictures it, closes everything and waits again.
 */
#include "tools/preview/PreviewTour.h"

#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "tools/preview/CatalogueViewController.h"

#include <cstdio>
#include <string>

namespace preview {

namespace {
// Long enough for toasts and transitions that a closed entry leaves to end.
constexpr double kCloseSeconds = 3.0;

// Pads the index to two digits: index 1 with "labels" gives "01-labels.png". snprintf cuts
// anything that does not fit the 8-byte prefix.
std::string numbered(std::size_t index, const std::string& slug) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", index);
    return prefix + slug + ".png";
}
} // namespace

PreviewTour::PreviewTour(std::shared_ptr<ui::Window> window,
                         std::shared_ptr<CatalogueViewController> catalogue, core::ManualClock& clock)
    : window_(std::move(window)), catalogue_(std::move(catalogue)), clock_(clock) {}

void PreviewTour::advance(double seconds) {
    // The clock moves first, so timers that are now due fire inside runPending. Layout comes after
    // that work.
    clock_.advance(core::seconds(seconds));
    core::RunLoop::main().runPending();
    window_->layoutIfNeeded();
}

std::vector<std::filesystem::path> PreviewTour::writeScreenshots(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> written;
    auto shoot = [&](std::size_t index, const std::string& slug) {
        const std::filesystem::path path = folder / numbered(index, slug);
        if (!ui::render::Screenshot::writePNG(*window_, path)) {
            return false;
        }
        written.push_back(path);
        return true;
    };
    // Waits a second so the list has settled before the first picture.
    advance(1.0);
    if (!shoot(0, "catalogue")) {
        return written;
    }
    const auto& entries = catalogue_->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].open();
        advance(entries[i].settleSeconds);
        // Entries are numbered from 1, because 0 is the list picture.
        if (!shoot(i + 1, entries[i].slug)) {
            return written;
        }
        catalogue_->closeEverything();
        // Closing leaves toasts and transitions running; kCloseSeconds lets them end before the
        // next entry opens.
        advance(kCloseSeconds);
    }
    return written;
}

} // namespace preview
