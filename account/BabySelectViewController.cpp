/*
 * Lists the stored watches in a table, rebuilds that list when a watch is released, and on a tap
 * makes the tapped watch current in the user settings, announces it and pops itself. The list is
 * computed at load and again on each release notification, and the rows read it by index. Each
 * row's check mark compares the watch's bind number with the binnumber setting.
 */
#include "account/BabySelectViewController.h"

#include "account/BabySelectTableViewCell.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/images/RemoteImage.h"
#include "screenkit/WatchRelease.h"
#include "service/IFile.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {
core::UserSettings& defaults() {
    return core::UserSettings::shared();
}
} // namespace

std::vector<DeviceModel> BabySelectViewController::shownWatches(const std::vector<DeviceModel>& stored) {
    std::vector<DeviceModel> shown;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Compared with the stored row just before, not with the last row kept: ids 12, 12, 13
        // show the first and third rows, and 12, 12, 12 show only the first.
        if (i > 0 && core::leadingInteger(stored[i].DeviceID.value_or("")) ==
                         core::leadingInteger(stored[i - 1].DeviceID.value_or("")))
            continue;
        shown.push_back(stored[i]);
    }
    return shown;
}

void BabySelectViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    // Automatic insets are off because the table's own frame starts at kTopInset; in a 568-point
    // view the table is then 504 points high.
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Below the status and navigation bars, which the view lies beneath.
    const ui::Rect bounds = view()->bounds();
    tableView_ =
        std::make_shared<ui::TableView>(ui::Rect(0, kTopInset, bounds.width(), bounds.height() - kTopInset));
    tableView_->setRowHeight(kRowHeight);
    // The screen is its own data source and delegate through a shared pointer, so something must
    // already own it by a shared pointer when the view loads.
    const auto self = std::static_pointer_cast<BabySelectViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    addd_ = shownWatches(DataManager::shareInstance().getAllFavourie());
    // Its announcer has taken the watch's rows from the store.
    observers_.observe<BabySelectViewController>(
        self, WatchRelease::kNotification, [](BabySelectViewController& screen, const core::Notification&) {
            // Rebuilt from the store and reloaded, so a released watch's row disappears while the
            // screen is shown.
            screen.addd_ = shownWatches(DataManager::shareInstance().getAllFavourie());
            screen.tableView_->reloadData();
        });
}

void BabySelectViewController::viewWillAppear(bool) {
    // Without a navigation controller nothing changes; otherwise the bar is made visible with
    // animation.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void BabySelectViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

int BabySelectViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(addd_.size());
}

std::shared_ptr<ui::TableViewCell>
BabySelectViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BabySelectTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(BabySelectTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<BabySelectTableViewCell>();
    const DeviceModel& watch = addd_.at(static_cast<std::size_t>(indexPath.row));
    const std::string photo = watch.Photo.value_or("");
    if (photo.empty()) {
        // A reused cell may still be loading an earlier watch's picture; cancelling the load keeps
        // that picture from landing on this row.
        ui::cancelImageLoad(*cell->headView());
        cell->headView()->setImage(gfx::Image::named("user_head_normal"));
    } else {
        // The head picture stands in while the watch's picture is on its way, or if it never comes.
        ui::setImageWithUrl(cell->headView(), IFile::imageUrl(photo), gfx::Image::named("user_head_normal"));
    }
    const std::string name = watch.BabyName.value_or("");
    cell->nameLabel()->setText(name.empty() ? core::localized("baby") : name);
    // The mark shows only when the bind number equals binnumber, and each side reads as empty when
    // missing, so a watch without a bind number is marked while binnumber is unset or empty.
    cell->gouView()->setHidden(watch.BindNumber.value_or("") != defaults().string("binnumber").value_or(""));
    return cell;
}

void BabySelectViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                       const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= addd_.size())
        return;
    const DeviceModel& watch = addd_[static_cast<std::size_t>(indexPath.row)];
    const auto settings = DataManager::shareInstance().isSelectDeviceSetTable(watch.BindNumber);
    // A watch without a settings row, or with empty values, keeps the settings it had.
    if (!settings.empty()) {
        if (const std::string zone = settings.front().TimeZone.value_or(""); !zone.empty())
            defaults().set("currentTimezone", zone);
        if (const std::string language = settings.front().Language.value_or(""); !language.empty())
            defaults().set("currentLanguage", language);
    }
    // Written after the time zone and language, and even when the bind number is missing, which
    // leaves binnumber empty.
    defaults().set("binnumber", watch.BindNumber.value_or(""));
    // Only the tapped cell's mark is shown here; the previous watch's mark is not hidden, and the
    // screen pops right after.
    if (const auto cell =
            std::dynamic_pointer_cast<BabySelectTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->gouView()->setHidden(false);
    // Posted with the screen, held weakly, as sender, before the pop.
    core::NotificationCenter::shared().post("changeHeadImage", weak_from_this());
    setviewinfo();
}
