#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace core {
class ManualClock;
}
namespace ui {
class Window;
}

namespace preview {

class CatalogueViewController;

// The preview without a display: it opens each entry of the catalogue in turn on virtual time,
// writes a picture of the screen as it then looks into a folder ("00-catalogue.png",
// "01-labels.png", ...) and goes back to the list.
class PreviewTour {
public:
    PreviewTour(std::shared_ptr<ui::Window> window, std::shared_ptr<CatalogueViewController> catalogue,
                core::ManualClock& clock);

    // Answers the pictures written, in order; stops at the first that cannot be written.
    std::vector<std::filesystem::path> writeScreenshots(const std::filesystem::path& folder);

private:
    void advance(double seconds);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<CatalogueViewController> catalogue_;
    core::ManualClock& clock_;
};

} // namespace preview
