/*
 * Lists the message record of the watch whose bind number is stored under "binnumber", newest
 * first. viewDidLoad loads that watch from the store, builds the table with a pull-to-refresh
 * header and listens for "refreshMessage". getMessage asks the service through watchRelease_,
 * WebServiceGetCompleted stores the reply's List, and reloadList reads the watch's rows back, so
 * the table always shows the store rather than the raw reply. Tapping a row answers a binding
 * request or shows an alarm's position, and edit mode deletes entries from the store.
 */
#include "messages/MessageRecordViewController.h"

#include "account/EditHeadAndNameViewController.h"
#include "location/LocationViewController.h"
#include "messages/AlarmPosition.h"
#include "messages/MessageRecordTableViewCell.h"
#include "messages/MessageRecordType.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/UnheldWatch.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kTop = 64;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

MessageRecordViewController::MessageRecordViewController() = default;

MessageRecordViewController::~MessageRecordViewController() = default;

// The service call needs the WebServiceProtocol base, reached by a dynamic cast from the
// controller's own shared pointer.
std::shared_ptr<WebServiceProtocol> MessageRecordViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void MessageRecordViewController::viewDidLoad() {
    const auto self = std::static_pointer_cast<MessageRecordViewController>(shared_from_this());
    // Bar buttons, the refresh header and the observer hold only this weak pointer, so none of
    // them keeps the screen alive; each one does nothing once the screen is gone.
    const std::weak_ptr<MessageRecordViewController> weak = self;
    defaults().set("showRight", "1");
    defaults().set("showLeft", "0");
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this, [weak] {
        if (const auto screen = weak.lock())
            screen->setviewinfo();
    });
    rightBtn_ = ScreenNavigationBar::setRightButton(*this, core::localized("edit"), [weak] {
        if (const auto screen = weak.lock())
            screen->showNext();
    });

    // With no matching watch, deviceModel_ stays default: follow gets an empty ID, and getMessage
    // ends the header without asking.
    const auto watches = DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    if (!watches.empty())
        deviceModel_ = watches.front();
    watchRelease_.follow(*this, deviceModel_.DeviceID.value_or(""));

    const ui::Rect bounds = view()->bounds();
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTop, bounds.width(), bounds.height() - kTop));
    tableView_->registerCellClass<MessageRecordTableViewCell>(MessageRecordTableViewCell::kReuseIdentifier);
    tableView_->setRowHeight(MessageRecordTableViewCell::kRowHeight);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->addSubview(tableView_);
    refreshHeader_ = ui::kit::RefreshHeader::addToScrollView(
        tableView_, {"", core::localized("load"), core::localized("down_load")}, [weak] {
            if (const auto screen = weak.lock())
                screen->Refresh();
        });

    // Each "refreshMessage" notification asks the service again, just like a pull.
    observers_.observe<MessageRecordViewController>(
        weak, "refreshMessage",
        [](MessageRecordViewController& screen, const core::Notification&) { screen.getMessage(); });
    // The first load runs with no pull, so the header is ended by whichever callback answers.
    getMessage();
}

void MessageRecordViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    ScreenNavigationBar::tint(*this);
}

void MessageRecordViewController::viewDidAppear(bool) {
    watchRelease_.screenDidAppear(*this);
}

void MessageRecordViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void MessageRecordViewController::getMessage() {
    // Without a current watch there is nothing to ask about, and the header does not wait.
    if (!deviceModel_.DeviceID) {
        refreshHeader_->endRefreshing();
        return;
    }
    watchRelease_.send(ServiceActions::getMessage(UnheldWatch::named(deviceModel_.DeviceID)), asDelegate(),
                       kGetMessageTag);
}

void MessageRecordViewController::Refresh() {
    getMessage();
}

// Only an accepted reply writes to the store.
void MessageRecordViewController::WebServiceGetCompleted(WebService& request) {
    // Whatever came back, the pull that waited for it is over.
    refreshHeader_->endRefreshing();
    // Refusals other than an ended sign-in are silent here.
    const bool replied = serviceReplyConvention(
        request, *this,
        [&](const ServiceReply& accepted) { storeList(accepted.object.value("List", nlohmann::json())); }, {},
        Refusals::Quiet);
    // The list is re-read from the store whenever the convention reports a reply.
    if (replied)
        reloadList();
}

// A failed request must end the pull too, or the header keeps spinning.
void MessageRecordViewController::WebServiceGetErrorError(WebService&, const std::string&) {
    refreshHeader_->endRefreshing();
}

// A List that is not an array is ignored, and entries that are not objects are skipped. All the
// adds run in one transaction, each filed under the current watch's DeviceID with the entry's own
// DeviceID as the added device.
void MessageRecordViewController::storeList(const nlohmann::json& list) {
    if (!list.is_array())
        return;
    auto& store = DataManager::shareInstance();
    store.inTransaction([&] {
        for (const auto& entry : list) {
            if (!entry.is_object())
                continue;
            store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
                deviceModel_.DeviceID, net::jsonText(entry, "Type"), net::jsonText(entry, "DeviceID"),
                net::jsonText(entry, "Content"), net::jsonText(entry, "Message"),
                net::jsonText(entry, "CreateTime"));
        }
    });
}

void MessageRecordViewController::reloadList() {
    // The store's order is kept here; messageAtRow reverses it for display.
    messageArray_ = DataManager::shareInstance().isSelectWithDeviceID(deviceModel_.DeviceID);
    tableView_->reloadData();
}

const MessageModel& MessageRecordViewController::messageAtRow(int row) const {
    // Rows count from the end, so with 3 entries row 0 reads index 2. The row must be below the
    // size.
    return messageArray_[messageArray_.size() - 1 - static_cast<std::size_t>(row)];
}

bool MessageRecordViewController::isK4Watch() const {
    // An unset DeviceType is not equal to "2", so it counts as a non-k4 watch.
    return deviceModel_.DeviceType == "2";
}

int MessageRecordViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(messageArray_.size());
}

std::shared_ptr<ui::TableViewCell>
MessageRecordViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<MessageRecordTableViewCell>(
        tableView.dequeueReusableCell(MessageRecordTableViewCell::kReuseIdentifier, indexPath));
    // model_ is scratch state, overwritten for each cell, tap and delete.
    model_ = messageAtRow(indexPath.row);
    const auto type = MessageRecordType::of(model_.Type, isK4Watch());
    cell->title3Label()->setText(model_.Message.value_or(""));
    cell->timeLabel()->setText(model_.CreateTime.value_or(""));
    cell->title2Label()->setText(core::localized(type.titleKey));
    cell->coadImage()->setImage(gfx::Image::named(type.iconImage));
    // A reused cell's pending load is cancelled so an earlier row's picture cannot land on it.
    // Every row shows the current watch's photo, or the default head when it has none.
    ui::cancelImageLoad(*cell->iconImage());
    const std::string photo = deviceModel_.Photo.value_or("");
    if (photo.empty())
        cell->iconImage()->setImage(gfx::Image::named("user_head_normal"));
    else
        ui::setImageWithUrl(cell->iconImage(), IFile::imageUrl(photo), gfx::Image::named("user_head_normal"));
    return cell;
}

void MessageRecordViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                          const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    model_ = messageAtRow(indexPath.row);
    const auto type = MessageRecordType::of(model_.Type, isK4Watch());
    if (type.kind == MessageRecordType::Kind::BindingRequest) {
        const std::string content = model_.Content.value_or("");
        // The request is the entry's AddDevice and the Content up to its first comma; with no
        // comma the whole Content is used. For example, "12,ab" gives "12".
        answering_ = AssociationRequest{model_.AddDevice.value_or(""), content.substr(0, content.find(','))};
        defaults().set("NOUseID", answering_->requesterId);
        defaults().set("NODeviceID", answering_->deviceId);
        auto alert = std::make_shared<ui::AlertView>(
            core::localized("prompt"), model_.Message.value_or(""),
            std::static_pointer_cast<MessageRecordViewController>(shared_from_this()),
            core::localized("cancel"), std::vector<std::string>{core::localized("OK")});
        // The tag lets alertViewClickedButtonAtIndex ignore any other alert.
        alert->setTag(kBindingAlertTag);
        alert->show();
        return;
    }
    // Tapping any kind other than a binding request or an alarm does nothing.
    if (type.kind != MessageRecordType::Kind::Alarm)
        return;
    // Without two numbers there is no place to show.
    const auto position = AlarmPosition::fromContent(model_.Content.value_or(""));
    if (!position)
        return;
    // The position and the entry's time go into the settings before the location screen is pushed.
    defaults().set("MapLat", position->latitude);
    defaults().set("MapLng", position->longitude);
    defaults().set("MapTime", model_.CreateTime.value_or(""));
    auto location =
        std::make_shared<LocationViewController>(WatchArgument::withBindNumber(deviceModel_.BindNumber));
    location->setTitle(core::localized("positioning"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(location, true);
}

void MessageRecordViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Index 1 is the alert's single other button, OK; cancel and any other alert stop here.
    if (alertView.tag() != kBindingAlertTag || buttonIndex != 1 || !answering_)
        return;
    // The approve mode is written to the "editWatch" setting and also handed to the pushed screen.
    defaults().set("editWatch", kApproveBindingMode);
    // The entry's own request, whatever the poll has written to NODeviceID while the alert asked.
    auto relation = std::make_shared<EditHeadAndNameViewController>(
        RelationStep{kApproveBindingMode, WatchArgument::answering(*answering_)});
    if (const auto navigation = navigationController())
        navigation->pushViewController(relation, true);
}

void MessageRecordViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle,
                                                     const ui::IndexPath& indexPath) {
    // messageAtRow has no bounds check of its own, so a row outside the list is ignored here.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(messageArray_.size()))
        return;
    model_ = messageAtRow(indexPath.row);
    // The entry is deleted by its CreateTime and AddDevice, and the table is then rebuilt from the
    // store rather than by removing one row.
    DataManager::shareInstance().deleteMessageWithCreatTimeAndAddDevice(model_.CreateTime, model_.AddDevice);
    reloadList();
}

void MessageRecordViewController::showNext() {
    // Each tap flips edit mode, and the button reads "finish" while editing is on.
    isShow_ = !tableView_->isEditing();
    tableView_->setEditing(isShow_, true);
    rightBtn_->setTitle(core::localized(isShow_ ? "finish" : "edit"));
}
