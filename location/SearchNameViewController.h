#pragma once

#include "platform/map/PlaceTypes.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

// The results of the place search's free-text search: choosing one hands it to the waiting map
// picker (MapPickHandoff) and returns to that picker, leaving the search as well. Main thread only.
class SearchNameViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // The content starts below the navigation bar (read before the view loads).
    SearchNameViewController() { setEdgesForExtendedLayout(ui::RectEdgeNone); }

    void viewDidLoad() override;

    void setNameArr(std::vector<map::MapItem> results) { nameArr_ = std::move(results); }
    const std::vector<map::MapItem>& nameArr() const { return nameArr_; }

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void setviewinfo();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::vector<map::MapItem> nameArr_;
    std::shared_ptr<ui::TableView> tableView_;
};
