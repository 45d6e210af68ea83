/*
 * Drives a one-pick list screen. viewDidLoad builds the table once from the subclass's choices,
 * and viewWillAppear reseeds the working copies from the stored record before each showing. A tap
 * writes the chosen row's values into user settings and pops the screen. The subclass supplies the
 * rows and the seeding, while the base keeps only the marked index.
 */
#include "settings/ListChooserViewController.h"

#include "platform/core/UserSettings.h"
#include "platform/ui/NavigationController.h"
#include "settings/LightTimeTableViewCell.h"
#include "widgets/ScreenNavigationBar.h"

void ListChooserViewController::viewDidLoad() {
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::white());
    // The rows are taken once, on load.
    titleArray_ = choices();
    tableVIew_ = std::make_shared<ui::TableView>(view()->bounds());
    tableVIew_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    const auto self = std::dynamic_pointer_cast<ListChooserViewController>(shared_from_this());
    tableVIew_->setDataSource(self);
    tableVIew_->setDelegate(self);
    tableVIew_->setRowHeight(rowHeight_);
    tableVIew_->registerCellClass<LightTimeTableViewCell>(LightTimeTableViewCell::kReuseIdentifier);
    view()->addSubview(tableVIew_);
    watch_.follow(*this);
}

void ListChooserViewController::viewWillAppear(bool) {
    ScreenNavigationBar::tint(*this);
    seed(core::UserSettings::shared(), watch_.settings().value_or(DeviceSetModel{}));
}

void ListChooserViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

std::shared_ptr<ui::TableViewCell>
ListChooserViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LightTimeTableViewCell>(
        table.dequeueReusableCell(LightTimeTableViewCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<LightTimeTableViewCell>(ui::TableViewCellStyle::Default,
                                                        LightTimeTableViewCell::kReuseIdentifier);
    cell->titleLabel()->setText(titleArray_.at(static_cast<std::size_t>(indexPath.row)).title);
    // marked_ starts at -1, so no mark shows until a row is tapped; the seeded value does not
    // choose a mark.
    cell->gouImage()->setHidden(indexPath.row != marked_);
    return cell;
}

void ListChooserViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                        const ui::IndexPath& indexPath) {
    // Taps outside the list change nothing.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(titleArray_.size()))
        return;
    marked_ = indexPath.row;
    table.reloadData();
    // Every pair of the row is written, so one row can set several working copies.
    for (const auto& [key, value] : titleArray_[static_cast<std::size_t>(indexPath.row)].values)
        core::UserSettings::shared().set(key, value);
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void ListChooserViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
