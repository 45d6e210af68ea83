#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PickerSheetView;
class PickerSheetViewDelegate;
class PulseSpinnerView;

namespace preview {

// The preview's first screen: a list of the view kinds. A tap on an entry opens its screen or
// shows its overlay (alerts, sheets, toasts, the shared overlay, spinner and picker sheet); the
// timed overlays go by themselves, as the screens that use them let them.
class CatalogueViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    struct Entry {
        std::string title;
        // A name for its picture in a folder of screenshots.
        std::string slug;
        std::function<void()> open;
        // Seconds to let pass after opening before the screen is looked at (animations under way).
        double settleSeconds = 1.0;
    };

    static constexpr double kTimedOverlaySeconds = 5.0;

    CatalogueViewController();
    ~CatalogueViewController() override;

    const std::vector<Entry>& entries() const { return entries_; }
    // Back to the list alone: every screen popped, every overlay, sheet and keyboard gone.
    void closeEverything();

    void viewDidLoad() override;
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& at) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& at) override;

private:
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // The view that overlays cover: the navigation controller's.
    std::shared_ptr<ui::View> coveredView();
    void afterTimedOverlay(std::function<void()> end);
    void showPickerSheet(unsigned style);

    std::vector<Entry> entries_;
    std::shared_ptr<PickerSheetViewDelegate> sheetDelegate_;
    std::vector<std::weak_ptr<PickerSheetView>> sheets_;
    std::vector<std::weak_ptr<PulseSpinnerView>> spinners_;
};

} // namespace preview
