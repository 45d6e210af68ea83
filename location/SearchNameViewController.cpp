/*
 * Lists the search results given through setNameArr, one SearchTableViewCell per item, using the
 * same row height and cell identifier as SearchViewController. The table reads the list only
 * through its data source, so the list has to be set before the screen is pushed. Choosing a row
 * writes that place into MapPickHandoff and pops straight back to the first picker of the kind
 * MapPickHandoff reports as waiting, which skips the search screen. The bar's back action instead
 * writes the back-from-results mark and pops only one screen.
 */
#include "location/SearchNameViewController.h"

#include "location/ElectronicMapViewController.h"
#include "location/HomeViewController.h"
#include "location/MapPickHandoff.h"
#include "location/ScoolMapViewController.h"
#include "location/SearchTableViewCell.h"
#include "location/SearchViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

// The picker waiting for the choice, by its class.
// Pops back to the first screen of the waiting picker's kind; false when the stack holds none.
bool popToWaitingPicker(ui::NavigationController& navigation, MapPickHandoff::Picker picker) {
    // Each of the three picker kinds maps to its own screen class, and popToFirst reports whether
    // a screen of that class was found in the stack.
    switch (picker) {
    case MapPickHandoff::Picker::School:
        return navigation.popToFirst<ScoolMapViewController>(true);
    case MapPickHandoff::Picker::Home:
        return navigation.popToFirst<HomeViewController>(true);
    case MapPickHandoff::Picker::Fence:
        return navigation.popToFirst<ElectronicMapViewController>(true);
    }
    // This is reached only for a value that is none of the three kinds above.
    return false;
}

} // namespace

void SearchNameViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    // The bar action holds only a weak pointer, so it does not keep the screen alive and does
    // nothing once the screen is gone.
    const std::weak_ptr<SearchNameViewController> weak =
        std::static_pointer_cast<SearchNameViewController>(shared_from_this());
    ScreenNavigationBar::apply(*this, [weak] {
        if (const auto screen = weak.lock())
            screen->setviewinfo();
    });
    tableView_ = std::make_shared<ui::TableView>(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setRowHeight(SearchViewController::kRowHeight);
    tableView_->registerCellClass<SearchTableViewCell>(SearchViewController::kCellIdentifier);
    // The screen registers itself as both data source and delegate, through the table interfaces
    // it inherits.
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
    view()->addSubview(tableView_);
}

int SearchNameViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(nameArr_.size());
}

std::shared_ptr<ui::TableViewCell>
SearchNameViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SearchTableViewCell>(
        tableView.dequeueReusableCell(SearchViewController::kCellIdentifier, indexPath));
    // The row count equals nameArr_'s size, so each row index the table asks for falls inside the
    // list.
    cell->nameLabel()->setText(nameArr_.at(static_cast<std::size_t>(indexPath.row)).name);
    return cell;
}

std::optional<double> SearchNameViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                        const ui::IndexPath&) {
    // This matches the table's fixed rowHeight, so all rows are the same height.
    return SearchViewController::kRowHeight;
}

void SearchNameViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The choice is written before the navigation check, so it is stored even when nothing can be
    // popped.
    MapPickHandoff::writeListedPlace(nameArr_.at(static_cast<std::size_t>(indexPath.row)));
    const auto navigation = navigationController();
    // Without a navigation controller the screen stays where it is.
    if (!navigation)
        return;
    // The picker is not in the stack: back to the search screen at least.
    if (!popToWaitingPicker(*navigation, MapPickHandoff::waitingPicker()))
        navigation->popViewController(true);
}

void SearchNameViewController::setviewinfo() {
    // Unlike a chosen row, going back pops only one level, to the search screen, after marking the
    // handoff.
    MapPickHandoff::writeBackFromResults();
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
