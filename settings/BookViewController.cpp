/*
 * Drives the phone-book screen of one watch. It reads the watch record and its stored contacts,
 * then shows the watch row followed by one row per contact. Taps become menus, number dialogs,
 * picture uploads, deletions or the relation screen. Each request goes out with a tag for its
 * kind; on success, handleSuccess writes the values the request carried into the store and
 * redisplays the stored contacts. conModel_ holds the tapped contact until a menu or dialog
 * choice, menu_ holds the open menu, and shownHead_ holds a freshly cropped picture shown until
 * its upload settles.
 */
#include "settings/BookViewController.h"

#include "account/EditHeadAndNameViewController.h"
#include "account/RelationStep.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/media/PickAndCrop.h"
#include "platform/net/Json.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/PendingAssociationRow.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/WatchCapabilities.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "settings/BookNumberInput.h"
#include "settings/BookOneTableViewCell.h"
#include "settings/BookTwoTableViewCell.h"
#include "settings/ContactPicture.h"
#include "settings/DeleteMemberAlert.h"
#include "settings/PhoneBookImport.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

#include <nlohmann/json.hpp>

namespace {

constexpr double kToastOffset = 50;
// Below the status and navigation bars, which the screen's view lies beneath.
constexpr double kTop = 64;
// Contact names longer than five UTF-16 units are cut to their first five.
constexpr std::size_t kShownNameLength = 5;
// The capability flag index read from the record; when it is set, pictures are enabled and row
// menus offer "edit_photo".
constexpr std::size_t kContactPicturesFlag = 6;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// For example, "Grandmother" is shown as "Grand", while "Mum" stays whole.
std::string shortened(const std::string& text) {
    return core::utf16Length(text) <= kShownNameLength ? text : core::utf16Prefix(text, kShownNameLength);
}

void fillHead(const std::shared_ptr<ui::ImageView>& view, const std::string& serverPath,
              const std::string& fallback) {
    // With no server path, any load started for a reused cell is cancelled before the fallback is
    // set.
    if (serverPath.empty()) {
        ui::cancelImageLoad(*view);
        view->setImage(gfx::Image::named(fallback));
    } else {
        ui::setImageWithUrl(view, IFile::imageUrl(serverPath), gfx::Image::named(fallback));
    }
}

} // namespace

BookViewController::BookViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}
BookViewController::~BookViewController() = default;

std::shared_ptr<WebServiceProtocol> BookViewController::asDelegate() {
    // Requests take the screen as their delegate through shared_from_this. The screen must
    // therefore already be owned by a shared_ptr when any request is sent.
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void BookViewController::viewDidLoad() {
    defaults().set("showRight", "1");
    defaults().set("showLeft", "0");
    view()->setBackgroundColor(gfx::Color::white());
    // With automatic insets off, the table is placed by hand at kTop and is not shifted a second
    // time.
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    // The closure captures a weak pointer, so the bar button does not keep the screen alive.
    ScreenNavigationBar::setRightButton(*this, core::localized("add"), [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<BookViewController>(weak.lock()))
            self->showNext();
    });
    const ui::Rect bounds = view()->bounds();
    // The height is the view's height minus 64, so the table ends at the view's bottom edge.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTop, bounds.width(), bounds.height() - kTop));
    const auto self = std::static_pointer_cast<BookViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    refreshHeader_ = ui::kit::RefreshHeader::addToScrollView(
        tableView_, {"", core::localized("header_hint_loading"), core::localized("header_hint_normal")},
        [weak = weak_from_this()] {
            if (const auto screen = std::static_pointer_cast<BookViewController>(weak.lock()))
                screen->Refresh();
        });
    // A post triggers a refresh only if its object names this screen's watch, as checked by names.
    observers_.observe<BookViewController>(self, "refreshBook",
                                           [](BookViewController& screen, const core::Notification& post) {
                                               if (screen.names(post))
                                                   screen.refresgBook();
                                           });
    watch_.follow(*this);
    // The record and the stored rows show at once, before any network reply.
    readWatch();
}

bool BookViewController::names(const core::Notification& post) const {
    // The ids are compared through leadingInteger, not as text. A post whose object is not a
    // string, or a screen with no device id, never matches.
    const auto* deviceId = std::any_cast<std::string>(&post.object);
    return deviceId && watch_.deviceId() &&
           core::leadingInteger(*deviceId) == core::leadingInteger(*watch_.deviceId());
}

void BookViewController::readWatch() {
    // With no record, pictures are off and showStored empties the list down to the watch row.
    deviceModel_ = watch_.record();
    isShowPersonHead_ =
        deviceModel_ && WatchCapabilities::deviceModelFlag(*deviceModel_, kContactPicturesFlag);
    showStored();
}

void BookViewController::showStored() {
    // Without a record, no contacts show even if the store holds some. The table check covers
    // calls made before viewDidLoad creates the table.
    conArray_ = deviceModel_ ? watch_.contacts() : std::vector<ContactModel>{};
    if (tableView_)
        tableView_->reloadData();
}

void BookViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // The record is reread on every appearance, so values stored while another screen was on top
    // show on return.
    readWatch();
}

void BookViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void BookViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void BookViewController::Refresh() {
    // The pull-down header and the "refreshBook" notification share this one request path.
    refresgBook();
}

void BookViewController::refresgBook() {
    // Without a current watch there is nothing to ask for, and the header does not wait.
    if (!deviceModel_) {
        refreshHeader_->endRefreshing();
        return;
    }
    // The kRefreshTag reply replaces the stored book of the watch the request named. The header
    // stops in either reply handler.
    watch_.send(ServiceActions::getDeviceContact(watch_.named()), asDelegate(), kRefreshTag);
}

void BookViewController::showNext() {
    // At kContactLimit contacts or more, the toast refuses the add, whether or not a record is
    // loaded.
    if (conArray_.size() >= kContactLimit) {
        ui::kit::Toast::show(core::localized("addressbook_limit"), 2.0, kToastOffset);
        return;
    }
    if (!deviceModel_)
        return;
    openRelation(kNewContactMode);
}

void BookViewController::openRelation(int editWatch) {
    // The mode is written to the settings as well as passed in the step.
    defaults().set("editWatch", editWatch);
    // The screen takes its step, this watch, and the tapped row's contact or request, from here:
    // another relation screen, a push or the poll may rewrite the settings while it is open.
    RelationStep step{editWatch, watch_.argument()};
    // The pending-row mode answers the request found for the tapped row, and the edit mode carries
    // the tapped contact. The new-contact mode carries neither.
    if (editWatch == kPendingRowMode && conModel_)
        step.watch = WatchArgument::answering(
            PendingAssociationRow::requestOf(DataManager::shareInstance(), *conModel_));
    else if (editWatch == kEditRelationMode)
        step.contact = conModel_;
    auto relation = std::make_shared<EditHeadAndNameViewController>(std::move(step));
    relation->setTitle(core::localized("edit_relat"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(relation, true);
}

bool BookViewController::isK4Wording() const {
    return deviceModel_ && deviceModel_->DeviceType.value_or("") == "2";
}

int BookViewController::numberOfRowsInSection(ui::TableView&, int) {
    // The extra row is the watch row at index 0, so an empty book still shows one row.
    return static_cast<int>(conArray_.size()) + 1;
}

std::optional<double> BookViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                  const ui::IndexPath& indexPath) {
    return indexPath.row == 0 ? BookOneTableViewCell::kHeight : BookTwoTableViewCell::kHeight;
}

std::shared_ptr<ui::TableViewCell> BookViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<BookOneTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(BookOneTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<BookOneTableViewCell>();
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        fillWatchRow(*cell);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<BookTwoTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(BookTwoTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<BookTwoTableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Row n shows conArray_[n − 1]. A row past the array gets its cell back unfilled, which may
    // still show a reused cell's content.
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (index >= conArray_.size())
        return cell;
    const ContactModel& contact = conArray_[index];
    fillContactRow(*cell, contact);
    // fillContactRow has just started the normal load; it is cancelled so that the cropped picture
    // being uploaded for this contact stays shown.
    if (shownHead_ && shownHead_->contactId == contact.DeviceContactId) {
        ui::cancelImageLoad(*cell->headImage());
        cell->headImage()->setImage(shownHead_->image);
    }
    return cell;
}

void BookViewController::fillWatchRow(BookOneTableViewCell& cell) const {
    // With no record, the row is filled from an empty model, so the name reads as the "baby" text.
    const DeviceModel watch = deviceModel_.value_or(DeviceModel{});
    const std::string name = watch.BabyName.value_or("");
    const bool k4 = isK4Wording();
    // Names of up to five units get the host prefix, e.g. "Tom" becomes "<host>:Tom". Longer names
    // are cut to five units with no prefix, e.g. "Alexander" becomes "Alexa".
    if (name.empty())
        cell.nameLabel()->setText(core::localized("baby"));
    else if (core::utf16Length(name) <= kShownNameLength)
        cell.nameLabel()->setText(core::localized(k4 ? "watch_the_host_k4" : "watch_the_host") + ":" + name);
    else
        cell.nameLabel()->setText(core::utf16Prefix(name, kShownNameLength));
    cell.phoneLabel()->setText(core::localized(k4 ? "watch_no_k4" : "watch_no") + ":" +
                               watch.PhoneNumber.value_or(""));
    cell.phoneShortLabel()->setText(core::localized("cornet_family") + ":" + watch.PhoneCornet.value_or(""));
    fillHead(cell.headImageView(), watch.Photo.value_or(""), "user_head_normal");
}

void BookViewController::fillContactRow(BookTwoTableViewCell& cell, const ContactModel& contact) const {
    cell.nameLabel()->setText(shortened(contact.Relationship.value_or("")));
    cell.phoneLabel()->setText(contact.PhoneNumber.value_or(""));
    const std::string type = contact.Type.value_or("");
    // Type "3" shows the watch icon and "2" the application icon; any other type shows none.
    cell.typeImage()->setImage(type == "3"   ? gfx::Image::named("watch_type")
                               : type == "2" ? gfx::Image::named("APP_type")
                                             : nullptr);
    const long long photo = core::leadingInteger(contact.Photo.value_or(""));
    const std::string shortNumber = contact.PhoneShort.value_or("");
    cell.phoneShortLabel()->setText(shortNumber.empty() ? core::localized("add_the_cornet_the_family_number")
                                                        : shortNumber);
    // The pending association row hides its short-number line.
    cell.phoneShortLabel()->setHidden(photo == BookRowMenu::kPendingRowPhoto);
    const long long object = core::leadingInteger(contact.ObjectId.value_or(""));
    const long long administrator =
        core::leadingInteger(deviceModel_ ? deviceModel_->UserId.value_or("") : "");
    const long long user = core::leadingInteger(defaults().string("UserId").value_or(""));
    // The administrator is the record's UserId and the user comes from the settings. If a row's
    // object is both, the administrator's mark wins.
    const char* mark = object == administrator ? "govenment_icon" : object == user ? "me_icon" : nullptr;
    cell.govenImage()->setImage(mark ? gfx::Image::named(mark) : nullptr);
    cell.govenImage()->setHidden(!mark);
    // The fallback name comes from the photo number; for example, Photo "3" gives "head_3".
    fillHead(cell.headImage(), contact.HeadImg.value_or(""), "head_" + std::to_string(photo));
}

void BookViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath);
    // Row 0, the watch, and any row past the contacts do nothing.
    if (indexPath.row < 1 || static_cast<std::size_t>(indexPath.row) > conArray_.size())
        return;
    const ContactModel& contact = conArray_[static_cast<std::size_t>(indexPath.row - 1)];
    // The contact is copied into conModel_ for the later menu and dialog choices. The settings
    // also receive its index and id, and cropperDidFinishCroppingImage later reads the id from the
    // settings.
    conModel_ = contact;
    defaults().set("selectIndex", indexPath.row - 1);
    defaults().set("DeviceContactId", contact.DeviceContactId.value_or(""));
    const long long user = core::leadingInteger(defaults().string("UserId").value_or(""));
    const long long administrator =
        core::leadingInteger(deviceModel_ ? deviceModel_->UserId.value_or("") : "");
    showMenu(BookRowMenu::forRow(contact, user, administrator, isShowPersonHead_));
}

void BookViewController::showMenu(const BookRowMenu& menu) {
    switch (menu.kind) {
    case BookRowMenu::Kind::Nothing:
        return;
    case BookRowMenu::Kind::PendingRowAlert:
        // Index 1 on this alert is OK, which alertViewClickedButtonAtIndex turns into the relation
        // screen in pending-row mode.
        alert_ = std::make_shared<ui::AlertView>(
            core::localized("prompt"), core::localized("agree_add_user"),
            std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
            std::vector<std::string>{core::localized("OK")});
        alert_->setTag(kPendingRowDialogTag);
        alert_->show();
        return;
    case BookRowMenu::Kind::Menu:
        break;
    }
    // menu_ keeps the button keys, so the sheet's button index maps back to a key. The sheet's
    // title is empty when no contact is held.
    menu_ = menu;
    std::vector<std::string> titles;
    for (const std::string& key : menu.buttons)
        titles.push_back(core::localized(key));
    actionSheet_ = std::make_shared<ui::kit::ActionSheet>(
        conModel_ ? conModel_->Relationship.value_or("") : std::string(),
        std::dynamic_pointer_cast<ui::kit::ActionSheetDelegate>(shared_from_this()),
        core::localized("cancel"), std::nullopt, std::move(titles));
    actionSheet_->setTag(menu.tag);
    actionSheet_->showInView(view());
}

void BookViewController::didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int index) {
    // The photo-source sheet is told apart by its tag and never touches menu_. Index 0 opens the
    // camera, 1 the album, and any other index does nothing.
    if (sheet.tag() == BookRowMenu::kPhotoSourceTag) {
        if (index == 0 || index == 1)
            openPicker(index == 0 ? media::ImagePickerSourceType::Camera
                                  : media::ImagePickerSourceType::PhotoLibrary);
        return;
    }
    // Indexes outside the menu's buttons do nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= menu_.buttons.size())
        return;
    chooseMenuButton(menu_.buttons[static_cast<std::size_t>(index)]);
}

void BookViewController::chooseMenuButton(const std::string& key) {
    if (key == "edit_relat") {
        openRelation(kEditRelationMode);
    } else if (key == "edit_the_phone_number") {
        showNumberDialog(kPhoneDialogTag);
    } else if (key == "edit_the_cornet_the_family_number") {
        showNumberDialog(kShortNumberDialogTag);
    } else if (key == "edit_photo") {
        // This sheet replaces actionSheet_. Its kPhotoSourceTag routes its clicks past menu_.
        actionSheet_ = std::make_shared<ui::kit::ActionSheet>(
            core::localized("select_photo"),
            std::dynamic_pointer_cast<ui::kit::ActionSheetDelegate>(shared_from_this()),
            core::localized("cancel"), std::nullopt,
            std::vector<std::string>{core::localized("camera"), core::localized("album")});
        actionSheet_->setTag(BookRowMenu::kPhotoSourceTag);
        actionSheet_->showInView(view());
    } else if (key == "del") {
        confirmDelete();
    }
}

void BookViewController::openPicker(media::ImagePickerSourceType source) {
    media::presentImagePicker(
        *this, source, std::dynamic_pointer_cast<media::ImagePickerControllerDelegate>(shared_from_this()));
}

void BookViewController::imagePickerControllerDidFinishPickingImage(media::ImagePickerController& picker,
                                                                    const gfx::ImagePtr& image) {
    // The picked image goes to the cropper. The cropped result comes back through
    // imageCropperDidFinished into cropperDidFinishCroppingImage.
    media::cropPickedImage(picker, image, *this,
                           std::dynamic_pointer_cast<ui::kit::ImageCropperDelegate>(shared_from_this()));
}

void BookViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void BookViewController::imageCropperDidFinished(ui::kit::ImageCropperViewController& cropper,
                                                 const gfx::ImagePtr& cropped) {
    cropper.dismissViewController(true);
    cropperDidFinishCroppingImage(cropped);
}

void BookViewController::imageCropperDidCancel(ui::kit::ImageCropperViewController& cropper) {
    cropper.dismissViewController(true);
}

void BookViewController::showNumberDialog(int tag) {
    const bool phone = tag == kPhoneDialogTag;
    const bool k4 = isK4Wording();
    // The phone dialog uses the same wording for every watch. The short-number wording changes
    // when the record's DeviceType is "2".
    const std::string title = phone ? "phone_num" : k4 ? "phone_num_cornet_k4" : "phone_num_cornet";
    const std::string message = phone ? "set_phone_num"
                                : k4  ? "set_phone_num_cornet_k4"
                                      : "set_phone_num_cornet";
    alert_ = std::make_shared<ui::AlertView>(
        core::localized(title), core::localized(message),
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
        std::vector<std::string>{core::localized("OK")});
    alert_->setTag(tag);
    alert_->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    // The field is prefilled with the contact's current number, or left empty when no contact is
    // held.
    if (const auto field = alert_->textFieldAtIndex(0)) {
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        const ContactModel contact = conModel_.value_or(ContactModel{});
        field->setText(phone ? contact.PhoneNumber.value_or("") : contact.PhoneShort.value_or(""));
    }
    alert_->show();
}

void BookViewController::confirmDelete() {
    if (!conModel_)
        return;
    // The id is copied now, so the confirmed delete targets this contact even if another row is
    // tapped meanwhile.
    const std::optional<std::string> contactId = conModel_->DeviceContactId;
    confirmMemberDelete(conModel_->Relationship.value_or(""), conModel_->PhoneNumber.value_or(""),
                        [weak = weak_from_this(), contactId] {
                            if (const auto self = std::static_pointer_cast<BookViewController>(weak.lock()))
                                ServiceActions::deleteContact(contactId).send(self->asDelegate(), kDeleteTag);
                        });
}

void BookViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Only index 1, OK, acts; every other index is ignored.
    if (buttonIndex != 1)
        return;
    if (alertView.tag() == kPendingRowDialogTag) {
        openRelation(kPendingRowMode);
        return;
    }
    const auto field = alertView.textFieldAtIndex(0);
    // Any tag other than the pending-row dialog goes to sendNumber, which ignores tags that are
    // not number dialogs.
    sendNumber(alertView.tag(), field ? field->text() : std::string());
}

void BookViewController::sendNumber(int dialogTag, const std::string& typed) {
    if (!conModel_)
        return;
    const bool phone = dialogTag == kPhoneDialogTag;
    if (dialogTag != kPhoneDialogTag && dialogTag != kShortNumberDialogTag)
        return;
    // Empty text passes both checks and is sent as typed.
    if (const auto refusal =
            phone ? BookNumberInput::phoneNumberRefusal(typed) : BookNumberInput::shortNumberRefusal(typed)) {
        ui::kit::Toast::show(core::localized(*refusal), kRefusalSeconds, kToastOffset);
        return;
    }
    defaults().set(phone ? "chagePhoneNum" : "phoneShortContact", typed);
    // The field and the tag follow the dialog, and handleSuccess uses the tag to choose which
    // column to update.
    const auto field = phone ? ServiceActions::ContactNumberField::PhoneNumber
                             : ServiceActions::ContactNumberField::PhoneShort;
    ServiceActions::editRelationNumber(conModel_->DeviceContactId, field, typed)
        .send(asDelegate(), phone ? kPhoneNumberTag : kPhoneShortTag);
}

void BookViewController::cropperDidFinishCroppingImage(const gfx::ImagePtr& image) {
    // If no PNG comes out of the crop, nothing is shown or sent.
    const gfx::ImagePtr head = ContactPicture::headImage(image);
    const std::string png = ContactPicture::headImagePng(head);
    if (png.empty())
        return;
    // The id comes from the settings written at the row tap.
    const std::optional<std::string> contactId = defaults().string("DeviceContactId");
    // The cropped picture shows in the row at once, before the upload's reply.
    shownHead_ = ShownHead{contactId, head};
    if (tableView_)
        tableView_->reloadData();
    imgHex_ = core::hexText(png);
    ServiceActions::editHeadImg(contactId, png).send(asDelegate(), kHeadImgTag);
}

void BookViewController::dropShownHead(const WebService& upload) {
    // The preview is dropped only if it belongs to the contact this upload named, so a preview for
    // a different contact stays.
    if (!shownHead_ || shownHead_->contactId != sentParameter(upload, "deviceContactId"))
        return;
    shownHead_.reset();
    if (tableView_)
        tableView_->reloadData();
}

void BookViewController::WebServiceGetCompleted(WebService& request) {
    // Whatever came back, the pull that waited for it is over.
    refreshHeader_->endRefreshing();
    // When the reply cannot be read, nothing else happens.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess)
        handleSuccess(request, reply->object);
    else if (request.tag() == kHeadImgTag)
        dropShownHead(request);
    if (reply->code == ServiceReply::kSignInInvalid)
        returnToSignIn(*this);
    // Refresh replies never toast. Every other readable reply with a message toasts it, whether it
    // succeeded or failed.
    if (request.tag() != kRefreshTag && !reply->message.empty())
        ui::kit::Toast::show(reply->message, kMessageSeconds, kToastOffset);
}

void BookViewController::WebServiceGetErrorError(WebService& request, const std::string&) {
    // On a transport error the header stops, an upload's preview is dropped, and no toast is
    // shown.
    refreshHeader_->endRefreshing();
    if (request.tag() == kHeadImgTag)
        dropShownHead(request);
}

void BookViewController::handleSuccess(const WebService& request, const nlohmann::json& reply) {
    DataManager& manager = DataManager::shareInstance();
    // Each edit stores what its own request carried, so that two quick edits cannot swap values.
    const auto contactId = sentParameter(request, "deviceContactId");
    const auto cleared = [](const std::optional<std::string>& sent) {
        // A sent "-1" is stored as "": for example, phoneShort "-1" clears the stored short
        // number. Any other value is stored as sent.
        return sent == "-1" ? std::optional<std::string>("") : sent;
    };
    switch (request.tag()) {
    case kDeleteTag:
        // The row of the screen's watch, whichever is current by the time the reply lands.
        manager.deleContactItem(contactId, watch_.bindNumber());
        break;
    case kPhoneShortTag:
        manager.updataCONTACTSQLAndTypeAndValueAndDeviceConID(
            "contact_tal", "PhoneShort", cleared(sentParameter(request, "phoneShort")), contactId);
        break;
    case kPhoneNumberTag:
        manager.updataCONTACTSQLAndTypeAndValueAndDeviceConID(
            "contact_tal", "PhoneNumber", cleared(sentParameter(request, "phoneNumber")), contactId);
        break;
    case kRefreshTag:
        // The book of the watch the request named, while the store still holds it.
        PhoneBookImport::replace(sentBindNumber(request), reply);
        break;
    case kHeadImgTag:
        // The path is stored only when the reply carries a non-empty HeadImg.
        if (const auto path = net::jsonText(reply, "HeadImg"); path && !path->empty())
            manager.updataCONTACTSQLAndTypeAndValueAndDeviceConID("contact_tal", "HeadImg", path, contactId);
        // Accepted, the row shows what is stored: the new path, or without one the picture it had.
        if (shownHead_ && shownHead_->contactId == contactId)
            shownHead_.reset();
        break;
    default:
        // Unknown tags return without redisplaying. Every handled tag falls through to showStored,
        // which rereads the contacts from the store.
        return;
    }
    showStored();
}
