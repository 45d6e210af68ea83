/*
 * Lets the user choose a place for the waiting map picker in three ways: the watch's stored
 * position, the phone's position, or a free-text search near the phone. The first two choices, and
 * the back action, write into MapPickHandoff and then pop this screen. A search instead pushes
 * SearchNameViewController with its results, and that screen later pops past this one by itself.
 * viewDidLoad builds the layout first, then wires the delegates and reads the watch record and its
 * first stored position, which showLocation hands over later.
 */
#include "location/SearchViewController.h"

#include "location/MapPickHandoff.h"
#include "location/SearchNameViewController.h"
#include "location/SearchTableViewCell.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/map/LocalSearch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

constexpr double kChoiceHeight = 44;

// The frame is relative to the button the label is placed in, so y is 0.
std::shared_ptr<ui::Label> choiceLabel(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(15));
    return label;
}

} // namespace

void SearchViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    const std::weak_ptr<SearchViewController> weak =
        std::static_pointer_cast<SearchViewController>(shared_from_this());
    ScreenNavigationBar::apply(*this, [weak] {
        if (const auto screen = weak.lock())
            screen->setviewinfo();
    });
    // buildLayout creates the search bar, the labels and the table, so it must run before any of
    // them is configured below.
    buildLayout();
    searchBar_->setPlaceholder(core::localized("input_serach_address"));
    searchBar_->setDelegate(std::dynamic_pointer_cast<ui::SearchBarDelegate>(shared_from_this()));
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCellClass<SearchTableViewCell>(kCellIdentifier);
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));

    watch_.follow(*this);
    if (const auto record = watch_.record()) {
        deviceModel_ = *record;
        // Only the first stored position is kept; an empty list leaves locationModel_ as it was.
        const auto positions = DataManager::shareInstance().isSelectLocationTable(deviceModel_.DeviceID);
        if (!positions.empty())
            locationModel_ = positions.front();
    }
    // An absent DeviceType counts as not "2", so the label then shows the watch_location text.
    watch_address_Label_->setText(core::localized(
        deviceModel_.DeviceType.value_or("") == "2" ? "watch_location_k4" : "watch_location"));
    phone_address_label_->setText(core::localized("phone_location"));
    around_address_label_->setText(core::localized("nearby_school"));
}

void SearchViewController::buildLayout() {
    const double width = view()->bounds().width();
    searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, width, ui::SearchBar::kHeight});
    searchBar_->setAutoresizingMask(ui::FlexibleWidth);
    // y stacks the parts from the top: the search bar, a 44-point watch row, a 44-point phone row
    // and a 30-point heading. The table therefore starts 118 points below the search bar and fills
    // the rest of the height.
    double y = ui::SearchBar::kHeight;
    // Each position choice is a row-wide button around its label.
    watch_address_Label_ = choiceLabel({15, 0, width - 30, kChoiceHeight});
    watchButton_ = std::make_shared<ui::Button>(ui::Rect{0, y, width, kChoiceHeight});
    watchButton_->addSubview(watch_address_Label_);
    y += kChoiceHeight;
    phone_address_label_ = choiceLabel({15, 0, width - 30, kChoiceHeight});
    phoneButton_ = std::make_shared<ui::Button>(ui::Rect{0, y, width, kChoiceHeight});
    phoneButton_->addSubview(phone_address_label_);
    y += kChoiceHeight;
    // The heading is not placed inside a button, so its frame is in the view's coordinates and
    // takes the running y directly.
    around_address_label_ = choiceLabel({15, y, width - 30, 30});
    around_address_label_->setTextColor(ui::kSecondaryText);
    around_address_label_->setFont(ui::Font::systemFont(13));
    y += 30;
    tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, y, width, view()->bounds().height() - y});
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // The targets are added once the buttons exist, and every part is added to the view in one
    // pass.
    const auto self = std::static_pointer_cast<SearchViewController>(shared_from_this());
    watchButton_->addTarget(self, &SearchViewController::showLocation, ui::ControlEventTouchUpInside);
    phoneButton_->addTarget(self, &SearchViewController::showPhoneLocation, ui::ControlEventTouchUpInside);
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{searchBar_, watchButton_, phoneButton_,
                                                                   around_address_label_, tableView_})
        view()->addSubview(part);
}

void SearchViewController::viewWillAppear(bool) {
    ScreenNavigationBar::tint(*this);
}

void SearchViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

int SearchViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(nameArr_.size());
}

std::shared_ptr<ui::TableViewCell>
SearchViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SearchTableViewCell>(
        tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    cell->nameLabel()->setText(nameArr_.at(static_cast<std::size_t>(indexPath.row)).name);
    return cell;
}

void SearchViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Unlike the results screen, this pops only one level, to the picker below this screen.
    MapPickHandoff::writeListedPlace(nameArr_.at(static_cast<std::size_t>(indexPath.row)));
    popToPicker();
}

void SearchViewController::showLocation() {
    // The watch position is handed over only when writeWatchPosition accepts locationModel_.
    if (!MapPickHandoff::writeWatchPosition(locationModel_)) {
        // No stored position: nothing to hand over; the other choices stay open.
        ui::kit::Toast::show(core::localized("Temporarily_no_data"), 2.0, 50);
        return;
    }
    popToPicker();
}

void SearchViewController::showPhoneLocation() {
    // The phone position is always written and the screen always pops, with no check.
    MapPickHandoff::writePhonePosition();
    popToPicker();
}

void SearchViewController::setviewinfo() {
    // Going back also writes a mark into the handoff before popping, so the picker can tell a
    // cancel from a choice.
    MapPickHandoff::writeBackFromSearch();
    popToPicker();
}

void SearchViewController::popToPicker() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void SearchViewController::touchesBegan(const ui::Touches&) {
    // A touch on the screen dismisses the keyboard.
    view()->endEditing(true);
}

void SearchViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    // The search region is centred on the phone position stored in the user settings, and spans
    // the kSearch distances north-south and east-west.
    const map::Coordinate phone{defaults().doubleValue("mylocationLa"),
                                defaults().doubleValue("mylocationLo")};
    const auto region =
        map::CoordinateRegion::withDistance(phone, kSearchNorthSouthMetres, kSearchEastWestMetres);
    // The completion holds only a weak pointer, so a result that arrives after the screen is gone
    // is dropped.
    const std::weak_ptr<SearchViewController> weak =
        std::static_pointer_cast<SearchViewController>(shared_from_this());
    map::LocalSearch::create({searchBar.text(), region})
        ->start(
            [weak](const std::optional<map::LocalSearchResponse>& response, std::optional<map::MapError>) {
                if (const auto screen = weak.lock())
                    screen->showResults(response ? response->mapItems : std::vector<map::MapItem>{});
            });
    // The keyboard closes right away, without waiting for the search to finish.
    view()->endEditing(true);
}

void SearchViewController::showResults(const std::vector<map::MapItem>& items) {
    // A search that completes once the parent has left this screen (or after another search's
    // results were opened) opens nothing.
    const auto navigation = navigationController();
    if (!navigation || navigation->topViewController().get() != this)
        return;
    // Each search replaces the previous results instead of adding to them.
    searchResults_.clear();
    searchResults_.insert(searchResults_.end(), items.begin(), items.end());
    auto results = std::make_shared<SearchNameViewController>();
    results->setTitle(core::localized("search_result"));
    // setNameArr takes the vector by value, so the results screen gets its own copy, and a later
    // search does not change it.
    results->setNameArr(searchResults_);
    navigation->pushViewController(results, true);
}
