#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "store/DeviceSetModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace core {
class UserSettings;
}

// A sub-screen of the watch settings that chooses one value from a list: it seeds its working
// copies from the stored settings of the watch it is opened for each time it is about to be shown
// (so leaving it without a pick sets them back), and a tap on a row marks it, writes the row's
// values into the working copies and closes the screen. It sends nothing and stores nothing, and
// closes once its watch is released. Main thread only.
class ListChooserViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    // One row: its title and the working copies it writes.
    struct Choice {
        std::string title;
        std::vector<std::pair<std::string, std::string>> values;
    };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(titleArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return rowHeight_;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void setviewinfo();

    const std::shared_ptr<ui::TableView>& tableVIew() const { return tableVIew_; }
    const std::vector<Choice>& titleArray() const { return titleArray_; }

protected:
    ListChooserViewController(double rowHeight, WatchArgument watch)
        : rowHeight_(rowHeight), watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    virtual std::vector<Choice> choices() const = 0;
    // Sets the screen's working copies from the stored record.
    virtual void seed(core::UserSettings& defaults, const DeviceSetModel& record) const = 0;

private:
    double rowHeight_;
    std::vector<Choice> titleArray_;
    int marked_ = -1;
    std::shared_ptr<ui::TableView> tableVIew_;
    ScreenWatch watch_;
};
