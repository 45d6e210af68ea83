/*
 * Drives the friend list screen. At each appearance it reads the screen's watch and that watch's
 * stored friends, asks the service for a fresh list, and redraws. Replies come into
 * WebServiceGetCompleted and are routed by request tag: a list replaces the stored friends of the
 * watch the request named, and a rename updates one stored row; after either, the screen rereads
 * the store and redraws. A row tap opens a menu whose rename dialog and delete confirmation act on
 * chosenFriend_, which is captured at the tap.
 */
#include "settings/FriendListViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "settings/DeleteMemberAlert.h"
#include "settings/FriendListTableViewCell.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

#include <nlohmann/json.hpp>

namespace {

constexpr double kToastOffset = 50;
constexpr double kTop = 64;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

// The service calls back through this cast of the controller. It works only once a shared_ptr owns
// the controller, because shared_from_this requires that.
std::shared_ptr<WebServiceProtocol> FriendListViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void FriendListViewController::viewDidLoad() {
    // These shared settings are set before ScreenNavigationBar::apply runs.
    defaults().set("showRight", "0");
    defaults().set("showLeft", "1");
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    const ui::Rect bounds = view()->bounds();
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTop, bounds.width(), bounds.height() - kTop));
    // The table holds the controller through a shared pointer as both data source and delegate, so
    // a shared_ptr must already own the controller.
    const auto self = std::static_pointer_cast<FriendListViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    watch_.follow(*this);
}

void FriendListViewController::readWatch() {
    // A missing record leaves deviceModel_ empty, which empties the friends and stops
    // refresgFriend from sending.
    deviceModel_ = watch_.record();
    readFriends();
}

void FriendListViewController::readFriends() {
    friendArray_ = deviceModel_ ? DataManager::shareInstance().isSelectFriendListTable(watch_.bindNumber())
                                : std::vector<Friendlist>{};
}

void FriendListViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    readWatch();
    // The request goes out after the store is read, so the table first shows the stored friends
    // and the reply later replaces them.
    refresgFriend();
    tableView_->reloadData();
}

void FriendListViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void FriendListViewController::refresgFriend() {
    if (!deviceModel_)
        return;
    // The request carries the fields of the row drawn last, or of an empty Friendlist if no row
    // has been drawn yet.
    const Friendlist drawn = friendModel_.value_or(Friendlist{});
    watch_.send(ServiceActions::getBabyFriendList(watch_.named(),
                                                  {drawn.DeviceFriendId, drawn.Relationship,
                                                   drawn.FriendDevicedId, drawn.Name, drawn.Phone},
                                                  ServiceActions::FriendListOrder::RelationshipFirst),
                asDelegate(), kListTag);
}

void FriendListViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

int FriendListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(friendArray_.size());
}

std::optional<double> FriendListViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                        const ui::IndexPath&) {
    return FriendListTableViewCell::kHeight;
}

std::shared_ptr<ui::TableViewCell>
FriendListViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<FriendListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(FriendListTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<FriendListTableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto index = static_cast<std::size_t>(indexPath.row);
    // A row past the current list returns the cell without setting its texts.
    if (index >= friendArray_.size())
        return cell;
    const Friendlist& shown = friendArray_[index];
    // Each drawn row overwrites friendModel_, so it ends up holding the row drawn last, not the
    // row tapped.
    friendModel_ = shown;
    // The first line shows DeviceFriendId after "watch_the_host", and the second line shows the
    // Name; missing values show as empty.
    cell->nameLabel()->setText(core::localized("watch_the_host") + ":" + shown.DeviceFriendId.value_or(""));
    cell->phoneLabel()->setText(shown.Name.value_or(""));
    cell->phoneShortLabel()->setText(core::localized("cornet_family") + ":" + shown.Phone.value_or(""));
    cell->setNeedsLayout(); // the short number's width sets the others'
    return cell;
}

void FriendListViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                       const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath);
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= friendArray_.size())
        return;
    // The tapped friend is kept so that the menu and its dialogs act on it even if the table
    // redraws in the meantime.
    chosenFriend_ = friendArray_[index];
    friendModel_ = chosenFriend_;
    actionSheet_ = std::make_shared<ui::kit::ActionSheet>(
        chosenFriend_->Name.value_or(""),
        std::dynamic_pointer_cast<ui::kit::ActionSheetDelegate>(shared_from_this()),
        core::localized("cancel"), std::nullopt,
        std::vector<std::string>{core::localized("Edit_Friend_Name"), core::localized("del")});
    actionSheet_->setTag(kMenuTag);
    actionSheet_->showInView(view());
}

void FriendListViewController::didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int index) {
    // kMenuTag and kRenameDialogTag are both 1; each callback checks only the tag of its own kind
    // of sender.
    if (sheet.tag() != kMenuTag || !chosenFriend_)
        return;
    // Index 0 is Edit_Friend_Name and index 1 is del, in the order the sheet lists them; any other
    // index does nothing.
    if (index == 0) {
        alert_ = std::make_shared<ui::AlertView>(
            core::localized("Friend_Name"), core::localized("Set_Friend_Name"),
            std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
            std::vector<std::string>{core::localized("OK")});
        alert_->setTag(kRenameDialogTag);
        alert_->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
        if (const auto field = alert_->textFieldAtIndex(0))
            field->setText(chosenFriend_->Name.value_or(""));
        alert_->show();
    } else if (index == 1) {
        // Only the friend id is captured, and the controller is held weakly, so confirming after
        // the screen is gone sends nothing.
        const std::optional<std::string> friendId = chosenFriend_->DeviceFriendId;
        confirmMemberDelete(
            chosenFriend_->Name.value_or(""), chosenFriend_->Phone.value_or(""),
            [weak = weak_from_this(), friendId] {
                const auto self = std::static_pointer_cast<FriendListViewController>(weak.lock());
                if (self)
                    ServiceActions::deleteBabyFriend(friendId).send(self->asDelegate(), kDeleteTag);
            });
    }
}

void FriendListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // The rename needs button 1 ("OK", which follows cancel), a tapped friend and a watch record.
    if (alertView.tag() != kRenameDialogTag || buttonIndex != 1 || !chosenFriend_ || !deviceModel_)
        return;
    const auto field = alertView.textFieldAtIndex(0);
    const std::string name = field ? field->text() : std::string();
    if (name.empty())
        return; // a friend keeps a name
    watch_.send(ServiceActions::updateBabyFriendName(watch_.named(), chosenFriend_->DeviceFriendId, name),
                asDelegate(), kRenameTag);
}

void FriendListViewController::WebServiceGetCompleted(WebService& request) {
    // Results that cannot be read are dropped without any message.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    switch (reply->code) {
    // A success for kDeleteTag changes nothing in the store, so a deleted friend stays listed
    // until the next list reply.
    case 1:
        if (request.tag() == kListTag)
            storeList(request, reply->object);
        else if (request.tag() == kRenameTag)
            storeRename(request);
        break;
    case 0:
        returnToSignIn(*this);
        break;
    case 2:
        ui::kit::Toast::show(core::localized("数据为空"), kMessageSeconds, kToastOffset);
        break;
    case 3:
        ui::kit::Toast::show(core::localized("未取到数据"), kMessageSeconds, kToastOffset);
        break;
    default:
        break;
    }
    // The service's message shows after the toast of any code, so codes 2 and 3 can show two
    // toasts in turn.
    if (!reply->message.empty())
        ui::kit::Toast::show(reply->message, kMessageSeconds, kToastOffset);
}

void FriendListViewController::storeRename(const WebService& request) {
    // The name the service accepted, for the friend and the watch the request named.
    DataManager::shareInstance().renameFriendListItem(
        sentParameter(request, "DeviceFriendId"), sentBindNumber(request), sentParameter(request, "Name"));
    // The screen rereads the store instead of patching friendArray_, so the row shows the name as
    // stored.
    readFriends();
    tableView_->reloadData();
}

void FriendListViewController::storeList(const WebService& request, const nlohmann::json& reply) {
    const auto list = reply.find("friendList");
    if (list == reply.end() || !list->is_array())
        return; // only an empty list empties the friends
    DataManager& manager = DataManager::shareInstance();
    // The watch comes from the deviceId the request sent, not from the current watch. A reply for
    // a watch the user has left still updates that watch's rows.
    const auto watches = manager.isSelectFaWithDevice(sentParameter(request, "deviceId"));
    if (watches.empty())
        return;
    const auto bindNumber = watches.front().BindNumber;
    // All old rows are deleted before the reply's rows are added, inside one inTransaction call.
    manager.inTransaction([&] {
        for (const Friendlist& stale : manager.isSelectFriendListTable(bindNumber))
            manager.deleFriendListItem(stale.DeviceFriendId, bindNumber);
        for (const nlohmann::json& entry : *list) {
            // Entries that are not objects are skipped instead of failing the whole list.
            if (!entry.is_object())
                continue;
            manager.addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
                bindNumber, net::jsonText(entry, "DeviceFriendId"), net::jsonText(entry, "Phone"),
                net::jsonText(entry, "FriendDeviceId"), net::jsonText(entry, "Relationship"),
                net::jsonText(entry, "Name"));
        }
    });
    // readFriends uses the screen's watch, so the table shows the new list only when it belongs to
    // that watch.
    readFriends();
    tableView_->reloadData();
}
