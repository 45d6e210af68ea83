#pragma once

#include "platform/map/PlaceTypes.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "store/DeviceModel.h"
#include "store/LocationModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

// The place search a map picker opens for its watch: the nearby places the picker found, that
// watch's stored position, the phone's position, or a free-text search whose results
// SearchNameViewController lists. The choice goes back to the picker through MapPickHandoff; the
// screen keeps nothing between visits, and closes once its watch is released. Main thread only.
class SearchViewController : public ui::ViewController,
                             public ui::SearchBarDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "Search";
    static constexpr double kRowHeight = 50;
    // The free-text search's region: in effect the whole earth (clamped to it by the search).
    static constexpr double kSearchNorthSouthMetres = 5e13;
    static constexpr double kSearchEastWestMetres = 5e14;

    // The content starts below the navigation bar (read before the view loads).
    explicit SearchViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void setNameArr(std::vector<map::MapItem> places) { nameArr_ = std::move(places); }
    const std::vector<map::MapItem>& nameArr() const { return nameArr_; }
    const std::vector<map::MapItem>& searchResults() const { return searchResults_; }

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void touchesBegan(const ui::Touches& touches) override;

    void showLocation();
    void showPhoneLocation();
    void setviewinfo();

    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& watchAddressLabel() const { return watch_address_Label_; }
    const std::shared_ptr<ui::Label>& phoneAddressLabel() const { return phone_address_label_; }

private:
    void buildLayout();
    void popToPicker();
    void showResults(const std::vector<map::MapItem>& items);

    ScreenWatch watch_;
    std::vector<map::MapItem> nameArr_;
    std::vector<map::MapItem> searchResults_;
    DeviceModel deviceModel_;
    std::optional<LocationModel> locationModel_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> watch_address_Label_;
    std::shared_ptr<ui::Label> phone_address_label_;
    std::shared_ptr<ui::Label> around_address_label_;
    std::shared_ptr<ui::Button> watchButton_;
    std::shared_ptr<ui::Button> phoneButton_;
};
