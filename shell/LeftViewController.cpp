/*
 * Shows the left menu for the current watch: its picture, a switch caption, switch and add
 * buttons, and a table of rows, each posting an in-app notification with the menu as object when
 * tapped. The rows depend on the phone's language code and on two model flags of the watch. So
 * rowKinds is recomputed for every count, cell and tap, and nameArray_ and iconArray_ must be
 * rebuilt in the same order whenever model_ changes. A CurrentWatchChange makes ChangeHead reload
 * the favourites at once and, half a second later, show whichever watch is current then.
 */
#include "shell/LeftViewController.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/images/RemoteImage.h"
#include "screenkit/WatchCapabilities.h"
#include "service/IFile.h"
#include "shell/CurrentWatchChange.h"
#include "shell/LeftTableViewCell.h"
#include "store/DataManager.h"

namespace {

constexpr double kRowHeight = 40.0;
// The menu shows a change of watch this long after it is posted, once the poster's work is done.
constexpr double kChangeDelaySeconds = 0.5;

// One menu row's texts: the localisation key, the key used instead for a watch of DeviceType "2",
// the icon image name, and the notification a tap posts.
struct RowText {
    LeftViewController::RowKind kind;
    const char* labelKey;
    const char* k4LabelKey;
    const char* icon;
    const char* notification;
};

constexpr RowText kRows[] = {
    {LeftViewController::RowKind::Profile, "babyinfo", "babyinfo", "baby_head", "showBabyList"},
    {LeftViewController::RowKind::WatchSettings, "watch_setting", "watch_setting_k4", "watch_setting",
     "showWatchSet"},
    {LeftViewController::RowKind::Health, "health_management", "health_management", "health_management",
     "showHealthManagement"},
    {LeftViewController::RowKind::About, "about_watch", "about_watch_k4", "watch_icon", "showAboutWatch"},
    {LeftViewController::RowKind::PhoneBook, "mail_list", "mail_list", "address_book", "showBook"},
    {LeftViewController::RowKind::Fare, "watch_fare", "watch_fare_k4", "watch_fare", "showWatchPhone"},
    {LeftViewController::RowKind::Geofences, "fence", "fence", "ele_icon", "showWeiLan"},
    {LeftViewController::RowKind::History, "history_track", "history_track", "history_icon", "showHistory"},
    {LeftViewController::RowKind::Album, "watch_album", "watch_album_k4", "iconfont-xiangce",
     "showPhotoView"},
    {LeftViewController::RowKind::AppSettings, "APP_setting", "APP_setting", "setting_icon", "showSet"},
};

// A kind missing from kRows falls back to the first row, the profile one.
const RowText& rowText(LeftViewController::RowKind kind) {
    for (const RowText& row : kRows) {
        if (row.kind == kind)
            return row;
    }
    return kRows[0];
}

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// The fare row is shown only for language codes 2 and 3, which LaunchSettings writes for
// simplified and traditional Chinese.
bool fareShown() {
    const long long language = defaults().integer("currentLanguage_phone");
    return language == 2 || language == 3;
}

} // namespace

LeftViewController::LeftViewController() = default;

LeftViewController::~LeftViewController() = default;

void LeftViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::fromRGB255(93, 0, 96));
    buildLayout();

    DataManager& manager = DataManager::shareInstance();
    dataArray_ = manager.getAllFavourie();
    // The watch whose bind number is stored is the current one. Without it, the menu asks for the
    // root screen, takes the first favourite and stores that watch's bind number. With no
    // favourites, model_ stays default.
    const std::vector<DeviceModel> current = manager.isSelect(defaults().string("binnumber"));
    if (!current.empty()) {
        model_ = current.front();
    } else {
        core::NotificationCenter::shared().post("poptoroot", weak_from_this());
        if (!dataArray_.empty()) {
            model_ = dataArray_.front();
            defaults().set("binnumber", model_.BindNumber);
        }
    }
    // These three need model_ chosen and buildLayout's views made: the caption and the rows read
    // the watch's type and flags.
    computeFlags();
    buildRows();
    showSwitchCaption();

    // A watch with no stored location again asks for the root screen, and its picture is neither
    // rounded nor loaded. Otherwise the 70-point view with radius 35 is clipped to a circle with a
    // white ring.
    if (manager.isSelectLocationTable(model_.DeviceID).empty()) {
        core::NotificationCenter::shared().post("poptoroot", weak_from_this());
    } else {
        headView_->layer().setCornerRadius(35.0);
        headView_->setClipsToBounds(true);
        headView_->layer().setBorderWidth(2.0);
        headView_->layer().setBorderColor(ui::Color::white());
        showPicture();
    }

    const auto dataSource = std::static_pointer_cast<LeftViewController>(shared_from_this());
    // From here on, ChangeHead runs on every CurrentWatchChange notification.
    observers_.observe<LeftViewController>(
        dataSource, CurrentWatchChange::kNotification,
        [](LeftViewController& menu, const core::Notification&) { menu.ChangeHead(); });

    tableView_->setDataSource(dataSource);
    tableView_->setDelegate(dataSource);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setShowsVerticalScrollIndicator(false);
    setAutomaticallyAdjustsScrollViewInsets(false);
    tableView_->registerCellClass<LeftTableViewCell>(LeftTableViewCell::kReuseIdentifier);
    tableView_->reloadData();
}

void LeftViewController::buildLayout() {
    headView_ = std::make_shared<ui::ImageView>(nullptr);
    headView_->setFrame({50, 40, 70, 70});
    view()->addSubview(headView_);

    babySwitch_ = std::make_shared<ui::Label>(ui::Rect{20, 118, 130, 24});
    babySwitch_->setTextColor(ui::Color::white());
    babySwitch_->setFont(ui::Font::systemFont(14));
    view()->addSubview(babySwitch_);

    const auto weakSelf = std::weak_ptr<ui::ViewController>(weak_from_this());
    selectButton_ = std::make_shared<ui::Button>(ui::Rect{150, 116, 28, 28});
    selectButton_->setImage(gfx::Image::named("left_switch_watch"));
    // The button actions hold the controller weakly, so a tap after it is gone does nothing and
    // the buttons do not keep it alive.
    selectButton_->addAction(ui::ControlEventTouchUpInside, [weakSelf](ui::Control&) {
        if (const auto self = std::static_pointer_cast<LeftViewController>(weakSelf.lock()))
            self->selectBaby();
    });
    view()->addSubview(selectButton_);

    addButton_ = std::make_shared<ui::Button>(ui::Rect{186, 116, 28, 28});
    addButton_->setImage(gfx::Image::named("left_add_watch"));
    addButton_->addAction(ui::ControlEventTouchUpInside, [weakSelf](ui::Control&) {
        if (const auto self = std::static_pointer_cast<LeftViewController>(weakSelf.lock()))
            self->addWatch();
    });
    view()->addSubview(addButton_);

    const ui::Rect bounds = view()->bounds();
    // The table fills the 256-point-wide column below the header, from y 160 to the view's bottom.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 160, 256, bounds.height() - 160});
    tableView_->setBackgroundColor(std::nullopt);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);
}

void LeftViewController::computeFlags() {
    // A missing model id is replaced in model_ itself before the flags are read, so flag 0 gates
    // the history row and flag 5 the album row even for a watch stored without one.
    if (model_.DeviceModelID.value_or("").empty())
        model_.DeviceModelID = WatchCapabilities::kDefaultModelId;
    isHistory_ = WatchCapabilities::deviceModelFlag(model_, 0);
    isPhoto_ = WatchCapabilities::deviceModelFlag(model_, 5);
}

std::vector<LeftViewController::RowKind> LeftViewController::rowKinds() const {
    // Order: five fixed rows, fare when the language allows it, fences, history and album by the
    // flags, and settings last. With language 1 and both flags, the menu has 9 rows.
    std::vector<RowKind> kinds{RowKind::Profile, RowKind::WatchSettings, RowKind::Health, RowKind::About,
                               RowKind::PhoneBook};
    if (fareShown())
        kinds.push_back(RowKind::Fare);
    kinds.push_back(RowKind::Geofences);
    if (isHistory_)
        kinds.push_back(RowKind::History);
    if (isPhoto_)
        kinds.push_back(RowKind::Album);
    kinds.push_back(RowKind::AppSettings);
    return kinds;
}

std::string LeftViewController::notificationFor(RowKind kind) {
    return rowText(kind).notification;
}

void LeftViewController::buildRows() {
    // Both arrays are filled in rowKinds order, so a row index picks its label and icon. A
    // DeviceType "2" watch gets the k4 label keys.
    const bool k4 = model_.DeviceType.value_or("") == "2";
    nameArray_.clear();
    iconArray_.clear();
    for (const RowKind kind : rowKinds()) {
        const RowText& row = rowText(kind);
        nameArray_.push_back(core::localized(k4 ? row.k4LabelKey : row.labelKey));
        iconArray_.push_back(row.icon);
    }
}

void LeftViewController::showSwitchCaption() {
    babySwitch_->setText(
        core::localized(model_.DeviceType.value_or("") == "2" ? "change_watch_k4" : "change_watch"));
}

void LeftViewController::showPicture() {
    const std::string photo = model_.Photo.value_or("");
    if (photo.empty()) {
        // Any pending download is cancelled first, so a late image cannot replace the default
        // picture.
        ui::cancelImageLoad(*headView_);
        headView_->setImage(gfx::Image::named("user_head_normal"));
    } else {
        ui::setImageWithUrl(headView_, IFile::imageUrl(photo)); // no placeholder: empty until it comes
    }
}

void LeftViewController::ChangeHead() {
    dataArray_ = DataManager::shareInstance().getAllFavourie();
    // The favourites are read at once, but the view change waits half a second. The closure holds
    // the menu weakly, so a menu gone by then skips it.
    ++pendingChanges_;
    core::DispatchQueue::main().after(kChangeDelaySeconds, [weak = weak_from_this()] {
        if (const auto menu = std::static_pointer_cast<LeftViewController>(weak.lock()))
            menu->showChange();
    });
}

void LeftViewController::showChange() {
    --pendingChanges_;
    // The watch current now, not at the post: a later change within the half second shows its own.
    const std::optional<DeviceModel> watch = CurrentWatchChange::currentWatch();
    // Without a current watch, the menu keeps showing the previous one.
    if (!watch)
        return;
    model_ = *watch;
    showPicture();
    // computeFlags must run before buildRows, whose row set depends on the flags. reloadData comes
    // last so the cells read the new arrays.
    computeFlags();
    showSwitchCaption();
    buildRows();
    tableView_->reloadData();
}

void LeftViewController::selectBaby() {
    core::NotificationCenter::shared().post("selectBaby", weak_from_this());
}

void LeftViewController::addWatch() {
    core::NotificationCenter::shared().post("showAddView", weak_from_this());
}

int LeftViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(rowKinds().size());
}

bool LeftViewController::lineShownOnRow(int row) const {
    const int rows = static_cast<int>(rowKinds().size());
    if (row == 0)
        return true;
    // With history but no album and language 1, there are 8 rows, with lines under rows 0, 4 and
    // 7. With both flags there are 9 rows, with lines under rows 0, 3 and 7.
    if (isHistory_ && !isPhoto_)
        return row == 4 || row == rows - 1;
    return row == 3 || row == rows - 2;
}

std::shared_ptr<ui::TableViewCell> LeftViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LeftTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(LeftTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<LeftTableViewCell>(ui::TableViewCellStyle::Default,
                                                   LeftTableViewCell::kReuseIdentifier);
    // A reused cell keeps its old images, so the icon and line are always set, to nothing when
    // absent. A row past the arrays gets no icon and empty text.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->iconImage()->setImage(row < iconArray_.size() ? gfx::Image::named(iconArray_[row]) : nullptr);
    cell->nameLabel()->setText(row < nameArray_.size() ? nameArray_[row] : std::string());
    cell->line()->setImage(lineShownOnRow(indexPath.row) ? gfx::Image::named("white_line") : nullptr);
    return cell;
}

void LeftViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const std::vector<RowKind> kinds = rowKinds();
    // A row outside the current row kinds is ignored, and nothing is posted.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= kinds.size())
        return;
    core::NotificationCenter::shared().post(
        notificationFor(kinds[static_cast<std::size_t>(indexPath.row)]), weak_from_this());
}
