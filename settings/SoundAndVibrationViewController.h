#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"

namespace ui {
class Switch;
}

// The sound on calls and on messages: two switches that change the working copies "watchCallSound"
// and "watchInmatSound", seeded at load from the stored settings of the watch it is opened for. The
// vibration flags are seeded with them and go back to the watch as stored. It sends nothing and
// stores nothing, and closes once its watch is released. Main thread only.
class SoundAndVibrationViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    // Laid out below the navigation bar.
    explicit SoundAndVibrationViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    static constexpr int kCallSoundTag = 8;
    static constexpr int kMessageSoundTag = 15;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return 50.0;
    }

    void ONOFF(ui::Switch& sender);
    void saveButn();
    void setviewinfo();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<ui::TableView> tableView_;
    ScreenWatch watch_;
};
