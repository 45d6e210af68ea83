/*
 * Shows a watch's short-message history from the local store, mixing messages the watch received
 * with the data and fare queries the parent sent. viewWillAppear reads the stored watch and its
 * messages, reloads the table, then asks the server for new messages. The two query buttons send
 * saveDeviceSMS, and every reply lands in WebServiceGetCompleted, which writes to DataManager and
 * then rereads shortMessage_. The table therefore follows the store, not the array.
 */
#include "messages/WatchPhoneViewController.h"

#include "messages/EditPhoneViewController.h"
#include "messages/WatchPhoneSendTableViewCell.h"
#include "messages/WatchPhoneTableViewCell.h"
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/UnheldWatch.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Rows whose Type reads 2 through core::leadingInteger count as received; every other type is
// drawn as a sent query.
bool isReceived(const ShortMessageModel& row) {
    return core::leadingInteger(row.Type.value_or("")) == 2;
}

std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

} // namespace

void WatchPhoneViewController::viewDidLoad() {
    // Both settings are written before ScreenNavigationBar::apply runs.
    defaults().set("showRight", "1");
    defaults().set("showLeft", "0");
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    ScreenNavigationBar::apply(*this);
    setAutomaticallyAdjustsScrollViewInsets(false);
    const auto self = std::static_pointer_cast<WatchPhoneViewController>(shared_from_this());
    rightBtn_ =
        ScreenNavigationBar::setRightButton(*this, core::localized("edit"), [weak = std::weak_ptr(self)] {
            if (const auto screen = weak.lock())
                screen->showNext();
        });

    const ui::Rect bounds = view()->bounds();
    editButton_ = std::make_shared<ui::Button>(ui::Rect(0, kTopInset, bounds.width(), kSettingsRowHeight));
    editButton_->setBackgroundColor(gfx::Color::white());
    editButton_->setTitle(core::localized("operator_number"));
    editButton_->setTitleColor(ScreenNavigationBar::actionColor());
    editButton_->addTarget(self, &WatchPhoneViewController::editList, ui::ControlEventTouchUpInside);
    view()->addSubview(editButton_);

    // The table starts one point below the operator-number row and ends where the query buttons
    // begin, kQueryButtonHeight above the bottom.
    const double listTop = kTopInset + kSettingsRowHeight + 1;
    const double buttonsTop = bounds.height() - kQueryButtonHeight;
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, listTop, bounds.width(), buttonsTop - listTop));
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);

    // The left button is one point wider than half and the right one point narrower, so together
    // they fill the width: at 375 points they are 188.5 and 186.5 wide.
    const double half = bounds.width() / 2;
    chaliuliang_ = makeQueryButton({0, buttonsTop, half + 1, kQueryButtonHeight}, kDataQueryTag, "check_flow",
                                   chaliuliang_Label_);
    chahuafei_ = makeQueryButton({half + 1, buttonsTop, half - 1, kQueryButtonHeight}, kFareQueryTag,
                                 "check_fare", chahuafei_Label_);

    // A "refreshSMS" notification only refetches; the table changes once the reply has been stored
    // and reread in WebServiceGetCompleted.
    observers_.observe<WatchPhoneViewController>(
        self, "refreshSMS",
        [](WatchPhoneViewController& screen, const core::Notification&) { screen.refreshSMS(); });
}

// Builds a query button covered by a white caption that is also handed back through caption. The
// tag is what checkLiuLiang later uses to tell a data query from a fare query.
std::shared_ptr<ui::Button> WatchPhoneViewController::makeQueryButton(const ui::Rect& frame, int tag,
                                                                      const std::string& captionKey,
                                                                      std::shared_ptr<ui::Label>& caption) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTag(tag);
    button->setBackgroundColor(ScreenNavigationBar::actionColor());
    caption = std::make_shared<ui::Label>(ui::Rect(0, 0, frame.width(), frame.height()));
    caption->setText(core::localized(captionKey));
    caption->setTextColor(gfx::Color::white());
    caption->setTextAlignment(ui::TextAlignment::Center);
    button->addSubview(caption);
    // The action holds the screen weakly, so a tap after the screen is gone does nothing.
    std::weak_ptr<WatchPhoneViewController> weak =
        std::static_pointer_cast<WatchPhoneViewController>(shared_from_this());
    button->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control& sender) {
        if (const auto self = weak.lock())
            self->checkLiuLiang(sender.tag());
    });
    view()->addSubview(button);
    return button;
}

void WatchPhoneViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // The store is read before reloading, so cached rows show at once, and before getLoad, so the
    // request uses the current watch's DeviceID.
    readStore();
    tableView_->reloadData();
    getLoad();
}

void WatchPhoneViewController::viewDidAppear(bool) {
    watchRelease_.screenDidAppear(*this);
}

// Takes the first watch the store returns for the "binnumber" setting, or a default DeviceModel if
// there is none. It then points watchRelease_ at that watch's id and loads its stored messages.
void WatchPhoneViewController::readStore() {
    const auto watches = DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    deviceModel_ = watches.empty() ? DeviceModel{} : watches.front();
    watchRelease_.follow(*this, deviceModel_.DeviceID.value_or(""));
    shortMessage_ = DataManager::shareInstance().isSelectShortMessageWithDeviceID(deviceModel_.DeviceID);
}

void WatchPhoneViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void WatchPhoneViewController::getLoad() {
    // Without a stored watch there is nothing to ask about.
    if (!deviceModel_.DeviceID)
        return;
    // The reply comes back to WebServiceGetCompleted tagged kGetDeviceSmsTag, where its SMSList is
    // stored.
    watchRelease_.send(ServiceActions::getDeviceSMS(UnheldWatch::named(deviceModel_.DeviceID)),
                       std::static_pointer_cast<WatchPhoneViewController>(shared_from_this()),
                       kGetDeviceSmsTag);
}

void WatchPhoneViewController::refreshSMS() {
    getLoad();
}

void WatchPhoneViewController::checkLiuLiang(int senderTag) {
    // Any tag other than kDataQueryTag counts as a fare query.
    const bool fare = senderTag != kDataQueryTag;
    const std::string number = text(deviceModel_.SmsNumber);
    const std::string balanceKey = text(deviceModel_.SmsBalanceKey);
    const std::string flowKey = text(deviceModel_.SmsFlowKey);
    // All three fields are required even though only one key is sent; if any is empty, a toast
    // asks for them and the editor is pushed instead.
    if (number.empty() || balanceKey.empty() || flowKey.empty()) {
        ui::kit::Toast::show(core::localized("set_the_related_information"), 1.0, kToastOffset);
        editList();
        return;
    }
    // The kind of query is kept in the "t" setting, where addQueryRow reads it after the save
    // succeeds to caption the query row.
    defaults().set("t", fare ? "1" : "0");
    watchRelease_.send(ServiceActions::saveDeviceSMS(UnheldWatch::named(deviceModel_.DeviceID), number,
                                                     fare ? balanceKey : flowKey),
                       std::static_pointer_cast<WatchPhoneViewController>(shared_from_this()),
                       kSaveDeviceSmsTag);
    // The overlay is hidden in WebServiceGetCompleted once a reply is accepted.
    ui::kit::LoadingOverlay::showInView(view(), core::localized("wait"));
}

void WatchPhoneViewController::showNext() {
    isShow_ = !isShow_;
    tableView_->setEditing(isShow_, true);
    rightBtn_->setTitle(core::localized(isShow_ ? "finish" : "edit"));
}

void WatchPhoneViewController::editList() {
    auto editor = std::make_shared<EditPhoneViewController>();
    editor->setTitle(core::localized("watch_fare"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(editor, true);
}

int WatchPhoneViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(shortMessage_.size());
}

// Puts localized pieces around the watch's phone number and the row's SMS, using the _k4 wording
// when the watch's DeviceType is "2".
std::string WatchPhoneViewController::queryText(const ShortMessageModel& row) const {
    const bool k4 = text(deviceModel_.DeviceType) == "2";
    return core::localized(k4 ? "query_the_watch_k4" : "query_the_watch") + text(deviceModel_.PhoneNumber) +
           core::localized("the") + text(row.SMS) +
           core::localized(k4 ? "please_wait_a_moment_k4" : "please_wait_a_moment");
}

std::shared_ptr<ui::TableViewCell>
WatchPhoneViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const ShortMessageModel& row = shortMessage_.at(static_cast<std::size_t>(indexPath.row));
    if (isReceived(row)) {
        // A dequeued cell of the other class fails the cast, so a new cell is made instead.
        auto cell = std::dynamic_pointer_cast<WatchPhoneTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(WatchPhoneTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<WatchPhoneTableViewCell>();
        cell->timeLabel()->setText(text(row.CreateTime));
        cell->listLabel()->setText(text(row.SMS));
        cell->nameLabel()->setText(text(deviceModel_.BabyName));
        const std::string photo = text(deviceModel_.Photo);
        // The head picture also stands in while the watch's picture is on its way, or if it never comes.
        const auto headPicture = gfx::Image::named("user_head_normal");
        // A reused cell may still be loading an earlier row's picture, so that load is cancelled
        // before the default picture is set.
        if (photo.empty()) {
            ui::cancelImageLoad(*cell->headView());
            cell->headView()->setImage(headPicture);
        } else {
            ui::setImageWithUrl(cell->headView(), IFile::imageUrl(photo), headPicture);
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<WatchPhoneSendTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(WatchPhoneSendTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<WatchPhoneSendTableViewCell>();
    cell->timeLabel()->setText(text(row.CreateTime));
    cell->listLabel()->setText(queryText(row));
    return cell;
}

std::optional<double> WatchPhoneViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                        const ui::IndexPath& indexPath) {
    const ShortMessageModel& row = shortMessage_.at(static_cast<std::size_t>(indexPath.row));
    // Only rows whose Type is exactly "2" get a measured height; every other row gets the fixed
    // kQueryRowHeight.
    if (text(row.Type) != "2")
        return kQueryRowHeight;
    // The text is measured at the screen width less kTextWidthInset, and 85 points are added: on a
    // 375-point screen, text 34 points tall at width 246 gives a 119-point row.
    const double width = ui::Screen::shared().bounds().width() - WatchPhoneTableViewCell::kTextWidthInset;
    return WatchPhoneTableViewCell::heightForStringFontSizeAndWidth(
               text(row.SMS), WatchPhoneTableViewCell::kTextFontSize, width) +
           WatchPhoneTableViewCell::kHeightBesideText;
}

void WatchPhoneViewController::commitEditingStyle(ui::TableView& tableView,
                                                  ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& indexPath) {
    // Only deletes are handled, and an index outside the list is ignored.
    if (style != ui::TableViewCellEditingStyle::Delete || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= shortMessage_.size())
        return;
    const ShortMessageModel row = shortMessage_[static_cast<std::size_t>(indexPath.row)];
    DataManager& manager = DataManager::shareInstance();
    // Received rows are removed by their DeviceSMSID, and sent queries by the watch's DeviceID and
    // the row's CreateTime. Any other type removes nothing, but the list is still reread.
    switch (core::leadingInteger(text(row.Type))) {
    case 2:
        manager.deleteShortMessageWithDeviceSMSID(row.DeviceSMSID);
        break;
    case 1:
        manager.deleteShortMessageQueriesWithDeviceAndCreateTime(deviceModel_.DeviceID, row.CreateTime);
        break;
    default:
        break;
    }
    // The list is reread from the store rather than erased by index, so the table shows what the
    // store kept.
    shortMessage_ = manager.isSelectShortMessageWithDeviceID(deviceModel_.DeviceID);
    tableView.reloadData();
}

// Records a sent query after the server accepts it: Type "1", captioned from the "t" setting
// (nonzero gives the_phone, zero gives traffic) and stamped with the current wall time.
void WatchPhoneViewController::addQueryRow() {
    ShortMessageModel row;
    row.Device = deviceModel_.DeviceID;
    row.deviceID = deviceModel_.DeviceID;
    row.Type = "1";
    row.Phone = deviceModel_.PhoneNumber;
    row.SMS = core::localized(core::leadingInteger(defaults().string("t").value_or("")) != 0 ? "the_phone"
                                                                                             : "traffic");
    row.CreateTime = core::formatDate(core::wallNow(), "yyyy/MM/dd HH:mm:ss");
    DataManager::shareInstance().addShortMessageDeviceID(row);
}

// Stores each object in the server's list as a row, with Device set to this screen's watch and
// deviceID taken from the entry; a list that is not an array, or an entry that is not an object,
// is skipped.
void WatchPhoneViewController::storeShortMessages(const nlohmann::json& list) {
    if (!list.is_array())
        return;
    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        ShortMessageModel row;
        row.Device = deviceModel_.DeviceID;
        row.DeviceSMSID = net::jsonText(entry, "DeviceSMSID");
        row.deviceID = net::jsonText(entry, "DeviceID");
        row.Type = net::jsonText(entry, "Type");
        row.Phone = net::jsonText(entry, "Phone");
        row.SMS = net::jsonText(entry, "SMS");
        row.CreateTime = net::jsonText(entry, "CreateTime");
        DataManager::shareInstance().addShortMessageDeviceID(row);
    }
}

void WatchPhoneViewController::WebServiceGetCompleted(WebService& request) {
    const bool replied = serviceReplyConvention(
        request, *this,
        [&](const ServiceReply& reply) {
            if (request.tag() == kSaveDeviceSmsTag)
                addQueryRow();
            else if (request.tag() == kGetDeviceSmsTag)
                storeShortMessages(reply.object.value("SMSList", nlohmann::json()));
        },
        {}, Refusals::Quiet);
    // When serviceReplyConvention returns false, the list, the table and the overlay are left as
    // they were.
    if (!replied)
        return;
    // Both handlers write only to the store, so shortMessage_ is reread here before the table
    // reloads.
    shortMessage_ = DataManager::shareInstance().isSelectShortMessageWithDeviceID(deviceModel_.DeviceID);
    tableView_->reloadData();
    ui::kit::LoadingOverlay::hideFromView(*view());
    // The guard keeps count − 1 from going negative on an empty list; otherwise the table scrolls,
    // without animation, to index path {0, count − 1}.
    if (!shortMessage_.empty())
        tableView_->scrollToRowAtIndexPath({0, static_cast<int>(shortMessage_.size()) - 1}, false);
}
