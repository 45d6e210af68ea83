#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"

#include <string>
#include <utility>
#include <vector>

// A read-only table of titled values under the health menu (steps, heart rate): 50-point rows that
// cannot be chosen, no scrolling, no lines below the last row. Each screen gives its rows, from the
// readings the menu of its watch handed on (HealthState); it closes once that watch is released.
class HealthDetailViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 50;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void setviewinfo();
    void setExtraCellLineHidden(ui::TableView& tableView);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kRowHeight;
    }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override { return std::string(); }
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return std::nullopt;
    }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

protected:
    explicit HealthDetailViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    // The titles and values, row by row, read as the rows are drawn.
    virtual std::vector<std::pair<std::string, std::string>> rowTexts() = 0;

private:
    std::shared_ptr<ui::TableView> tableView_;
    ScreenWatch watch_;
};
