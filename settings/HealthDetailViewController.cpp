/*
 * Builds the shared table for the health detail screens: a table that does not scroll, starting 64
 * points down and filled row by row from the subclass's rowTexts. It follows its watch through
 * ScreenWatch and pops itself from navigation in setviewinfo.
 */
#include "settings/HealthDetailViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "settings/StepTableViewCell.h"
#include "widgets/ScreenNavigationBar.h"

namespace {
constexpr double kTop = 64;
} // namespace

void HealthDetailViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    const ui::Rect bounds = view()->bounds();
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTop, bounds.width(), bounds.height() - kTop));
    // The table keeps the controller through a shared pointer, so a shared_ptr must already own
    // the controller.
    const auto self = std::static_pointer_cast<HealthDetailViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setScrollEnabled(false);
    setExtraCellLineHidden(*tableView_);
    view()->addSubview(tableView_);
    watch_.follow(*this);
}

void HealthDetailViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void HealthDetailViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void HealthDetailViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void HealthDetailViewController::setExtraCellLineHidden(ui::TableView& tableView) {
    auto footer = std::make_shared<ui::View>();
    // An empty, clear footer view stops the table from drawing separator lines for rows past the
    // last one.
    footer->setBackgroundColor(gfx::Color::clear());
    tableView.setTableFooterView(footer);
}

int HealthDetailViewController::numberOfRowsInSection(ui::TableView&, int) {
    // rowTexts is called once for the count and again for every drawn cell, so the count and each
    // row's text come from separate calls.
    return static_cast<int>(rowTexts().size());
}

std::shared_ptr<ui::TableViewCell>
HealthDetailViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<StepTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(StepTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<StepTableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto rows = rowTexts();
    const auto index = static_cast<std::size_t>(indexPath.row);
    // A row beyond the texts keeps whatever text a reused cell already held.
    if (index < rows.size()) {
        cell->title()->setText(rows[index].first);
        cell->listLabel()->setText(rows[index].second);
    }
    return cell;
}
