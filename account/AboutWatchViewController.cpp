/*
 * Shows the opened watch's bind number as a QR code and as text, its firmware and model and, when
 * it positions by satellite, three feature rows, with a button under the table that releases the
 * watch. viewDidLoad copies the watch record and derives the k4_ and isGPS_ flags that every
 * data-source method reads. The button asks for confirmation and then sends the release request
 * tagged kReleaseBoundTag. WebServiceGetCompleted re-enables the button and, on a success reply,
 * released() deletes the watch's stored rows. Then it either makes the first remaining watch
 * current and closes, or ends the session and returns to sign-in.
 */
#include "account/AboutWatchViewController.h"

#include "account/AboutWatchOneTableViewCell.h"
#include "account/AboutWatchTwoTableViewCell.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/media/QRCodeImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/kit/TwoButtonAlert.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/SessionEnd.h"
#include "screenkit/WatchCapabilities.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kTopInset = 64;
constexpr double kButtonHeight = 44;
// This screen counts one firmware more among those that position without satellites.
constexpr const char* kAlsoWithoutSatellites = "QMR_T6_E2_VORTELIK";

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// True unless the firmware matches a shared no-satellite tag or this screen's extra firmware name;
// the K4 check in viewDidLoad can still force it off.
bool positionsBySatellite(const DeviceModel& watch) {
    return !WatchCapabilities::firmwareContainsAny(watch, WatchCapabilities::noSatelliteTags()) &&
           !WatchCapabilities::firmwareContainsAny(watch, {kAlsoWithoutSatellites});
}

} // namespace

AboutWatchViewController::AboutWatchViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}
AboutWatchViewController::~AboutWatchViewController() = default;

void AboutWatchViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    ScreenNavigationBar::apply(*this);
    setAutomaticallyAdjustsScrollViewInsets(false);

    // A watch with no record yields an empty DeviceModel, so every optional field below falls back
    // to empty text.
    record_ = watch_.record().value_or(DeviceModel{});
    watch_.follow(*this);
    // An absent or empty firmware is replaced by the default before the flags are derived, so the
    // firmware row never shows blank.
    if (record_.CurrentFirmware.value_or("").empty())
        record_.CurrentFirmware = WatchCapabilities::kDefaultFirmware;
    // DeviceType "2" marks the K4 family: it selects the _k4 text keys and forces isGPS_ off,
    // which drops the configuration section.
    k4_ = record_.DeviceType.value_or("") == "2";
    isGPS_ = !k4_ && positionsBySatellite(record_);

    // The table and the button hold the controller as data source, delegate and target through
    // this shared pointer, so the controller must already be owned by a shared_ptr when
    // viewDidLoad runs.
    const auto self = std::static_pointer_cast<AboutWatchViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    // The button sits 20 points above the bottom edge, and the table runs from kTopInset to 10
    // points above the button; on a 568-high view, buttonTop = 568 - 44 - 20 = 504 and the table
    // is 504 - 10 - 64 = 430 high.
    const double buttonTop = bounds.height() - kButtonHeight - 20;
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, kTopInset, bounds.width(), buttonTop - 10 - kTopInset), ui::TableViewStyle::Grouped);
    tableView_->setTableHeaderView(nullptr);
    tableView_->setTableFooterView(nullptr);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);

    removeBtn_ = AccountForm::actionButton({30, buttonTop, bounds.width() - 60, kButtonHeight},
                                           core::localized("unbound"));
    removeBtn_->addTarget(self, &AboutWatchViewController::removeBtn, ui::ControlEventTouchUpInside);
    view()->addSubview(removeBtn_);
}

void AboutWatchViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void AboutWatchViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void AboutWatchViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// For a K4 watch a key such as "configuration" is looked up as "configuration_k4"; for other
// watches the key is used unchanged.
std::string AboutWatchViewController::text(const std::string& key) const {
    return core::localized(k4_ ? key + "_k4" : key);
}

int AboutWatchViewController::numberOfSections(ui::TableView&) {
    // Section 2, the three-row configuration, exists only when isGPS_; sections 0 and 1 hold the
    // QR row and the firmware and model rows.
    return isGPS_ ? 3 : 2;
}

int AboutWatchViewController::numberOfRowsInSection(ui::TableView&, int section) {
    switch (section) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}

std::optional<std::string> AboutWatchViewController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section == 2)
        return text("configuration");
    return std::nullopt;
}

std::optional<double> AboutWatchViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                        const ui::IndexPath& indexPath) {
    // Section 0's 185 points hold the 140-point code with its centred margins; every other row is
    // 40.
    return indexPath.section == 0 ? 185.0 : 40.0;
}

std::optional<double> AboutWatchViewController::heightForHeaderInSection(ui::TableView&, int section) {
    // Section 0 has no header, and section 2's 15 points match the height of the header view built
    // below.
    switch (section) {
    case 1:
        return 5.0;
    case 2:
        return 15.0;
    default:
        return 0.0;
    }
}

std::shared_ptr<ui::View> AboutWatchViewController::viewForHeaderInSection(ui::TableView& tableView,
                                                                           int section) {
    const auto title = titleForHeaderInSection(tableView, section);
    if (!title)
        return nullptr;
    // The table sizes the header to its own width: the label sits inside it, inset as the rows are.
    const double width = tableView.bounds().width();
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 15));
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, width - 30, 15));
    label->setText(*title);
    label->setFont(ui::Font::systemFont(11));
    label->setTextColor(gfx::Color::darkGray());
    // Flexible width keeps the 15-point insets when the table later widens the header.
    label->setAutoresizingMask(ui::FlexibleWidth);
    header->addSubview(label);
    return header;
}

std::optional<double> AboutWatchViewController::heightForFooterInSection(ui::TableView&, int) {
    return 0.0;
}

std::shared_ptr<ui::TableViewCell>
AboutWatchViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // An absent bind number becomes empty text, which is then both the label's text and the QR
    // code's content.
    const std::string bindNumber = record_.BindNumber.value_or("");
    if (indexPath.section == 0) {
        // A dequeued cell of the other class casts to null, so a new cell is made and the two cell
        // classes are never mixed on reuse.
        auto cell = std::dynamic_pointer_cast<AboutWatchOneTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(AboutWatchOneTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<AboutWatchOneTableViewCell>();
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->scanLabel()->setText(text("watch_QR_Code"));
        cell->watchErweimaLabel()->setText(text("sweep_bound"));
        cell->watchBindLabel()->setText(text("watch_bound_no"));
        cell->watchBindNumLabel()->setText(bindNumber);
        // The code image is requested at kCodeSide and the screen's scale, which matches the image
        // view's square frame.
        cell->erweimaImage()->setImage(media::QRCodeImage::imageForText(
            bindNumber, AboutWatchOneTableViewCell::kCodeSide, ui::Screen::shared().scale()));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<AboutWatchTwoTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(AboutWatchTwoTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<AboutWatchTwoTableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    std::string title;
    std::string value;
    // Rows are picked by position: in section 1, row 0 is the firmware and row 1 the model; any
    // other section is the configuration, where rows 0 and 1 are GPS and WIFI and any later row is
    // the sensor.
    if (indexPath.section == 1 && indexPath.row == 0) {
        title = text("watch_firmware_version");
        value = record_.CurrentFirmware.value_or("");
    } else if (indexPath.section == 1) {
        title = core::localized("model");
        // The model id follows a fixed prefix; an absent id leaves the prefix alone.
        value = "Tallomir" + record_.DeviceModelID.value_or("");
    } else if (indexPath.row == 0) {
        title = "GPS";
        value = core::localized("GPS_PS");
    } else if (indexPath.row == 1) {
        title = "WIFI";
        value = core::localized("WIFI_PS");
    } else {
        title = core::localized("three_axis_sensor");
        value = core::localized("three_axis_sensor_PS");
    }
    cell->title()->setText(title);
    cell->listLabel()->setText(value);
    return cell;
}

void AboutWatchViewController::removeBtn() {
    // The alert's callback holds only a weak pointer, so a controller closed before the user
    // confirms is skipped rather than kept alive.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::kit::TwoButtonAlert::show(
        core::localized("unbound"), core::localized("sure_unbind"), core::localized("cancel"),
        core::localized("OK"), {}, [weakSelf] {
            const auto self = std::static_pointer_cast<AboutWatchViewController>(weakSelf.lock());
            if (!self)
                return;
            // The bind number is captured at confirmation time, not when the reply arrives; the
            // button stays disabled until a non-empty reply comes.
            self->releasing_ = self->watch_.bindNumber();
            self->removeBtn_->setEnabled(false);
            self->watch_.send(ServiceActions::releaseBound(self->watch_.named()),
                              std::dynamic_pointer_cast<WebServiceProtocol>(self), kReleaseBoundTag);
        });
}

void AboutWatchViewController::WebServiceGetCompleted(WebService& request) {
    // An absent or empty reply returns before the button is re-enabled, so the button stays
    // disabled after such a reply.
    if (request.soapResults().value_or("").empty())
        return;
    removeBtn_->setEnabled(true);
    const auto reply = ServiceReply::read(request.soapResults());
    // Only a success code on the release tag goes on; any other reply leaves the watch bound and
    // the button usable again.
    if (!reply || reply->code != ServiceReply::kSuccess || request.tag() != kReleaseBoundTag)
        return;
    released();
    // Once this screen has closed itself, the other screens of the watch close theirs.
    WatchRelease::announce(watch_.deviceId().value_or(""));
}

void AboutWatchViewController::released() {
    DataManager& store = DataManager::shareInstance();
    // The released watch's rows, by the watch the request named.
    const DataManager::Text released = releasing_;
    releasing_.reset();
    store.removeFavourite(released);
    store.deleDeviceSetItem(released);
    store.removeContactTable(released);

    const auto remaining = store.getAllFavourie();
    auto& center = core::NotificationCenter::shared();
    // With watches left, the first one listed becomes the current bind number, and listeners are
    // told to refresh the head image before this screen closes.
    if (!remaining.empty()) {
        AccountForm::toast(core::localized("unbundling_success"), 3.0);
        defaults().set("binnumber", remaining.front().BindNumber.value_or(""));
        center.post("changeHeadImage", weak_from_this());
        closing_.pop(*this);
        return;
    }
    // With none left, the poll of the session captured at construction is stopped, the signed-out
    // state is saved with an empty bind number, and the sign-in screen comes back.
    center.post("threadExit", session_);
    AccountForm::toast(core::localized("unbundling_successful_login_again"), 3.0);
    defaults().set("goSowMain", "1");
    defaults().set("binnumber", "");
    screenkit::saveSignedOut(defaults());
    returnToSignIn(*this);
}
