/*
 * Shows the chosen watch's photos: a large preview with its source, address and time, above a grid
 * sized for four across. Both are fed from photo_table through DataManager. The local rows are
 * read first, and "GetDevicePhoto" is asked on each appearance. Each returned photo is stored and
 * gets its own "GetAddress" request, tagged by the photo id's leading integer; the answer is
 * written back into the row. The camera button asks the watch to take a photo and stores a
 * placeholder row until a refreshPhoto notification clears it. The array's last photo is shown
 * first in the grid and is the one the preview follows until the user picks another.
 */
#include "messages/PhotoViewController.h"

#include "location/PhotoLocationViewController.h"
#include "messages/PhotoCollectionViewCell.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/kit/TwoButtonAlert.h"
#include "screenkit/UnheldWatch.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kGridSpacing = 3;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Turns an absent field into an empty string.
std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// A photo is known by DevicePhotoId alone, so a row read again with a new address is still the
// same photo. Two rows without an id also compare equal.
bool samePhoto(const PhotoModel& a, const PhotoModel& b) {
    return a.DevicePhotoId == b.DevicePhotoId;
}

// The one-place address: the four parts run together, then a comma and the first nearby place.
std::string photoAddress(const nlohmann::json& reply) {
    // Missing parts add nothing. Parts "P", "C", "D", "R" with a first nearby POI "X" give
    // "PCDR,X". Without a usable Nearby array no comma is added.
    std::string line;
    for (const char* key : {"Province", "City", "District", "Road"})
        line += net::jsonText(reply, key).value_or("");
    const auto nearby = reply.find("Nearby");
    if (nearby != reply.end() && nearby->is_array() && !nearby->empty() && (*nearby)[0].is_object())
        line += "," + net::jsonText((*nearby)[0], "POI").value_or("");
    return line;
}

// While its picture is on its way, a view shows the loading picture when given one, else nothing.
void setPhotoImage(const std::shared_ptr<ui::ImageView>& view, const PhotoModel& photo,
                   ui::ImagePtr loading) {
    // The placeholder path is a bundled image name, not a URL. Any load still running on the view
    // is cancelled, so a reused view's old download cannot replace the placeholder picture.
    if (text(photo.Path) == PhotoViewController::kPendingPhotoPath) {
        ui::cancelImageLoad(*view);
        view->setImage(gfx::Image::named(PhotoViewController::kPendingPhotoPath));
    } else {
        ui::setImageWithUrl(view, IFile::imageUrl(text(photo.Path)), std::move(loading));
    }
}

} // namespace

// Each other text field is set to an empty string instead of being left without a value, so the
// stored placeholder has a value in every column.
PhotoModel PhotoViewController::pendingPhotoRow(const std::optional<std::string>& deviceId) {
    PhotoModel row;
    row.DevicePhotoId = kPendingPhotoId;
    row.DeviceID = deviceId;
    row.Path = kPendingPhotoPath;
    for (auto* field : {&row.Source, &row.DeviceTime, &row.Latitude, &row.Longitude, &row.Mark, &row.Length,
                        &row.CreateTime, &row.UpdateTime, &row.Address})
        *field = "";
    return row;
}

// Gives the controller as the delegate type the send calls take; it needs shared ownership.
std::shared_ptr<WebServiceProtocol> PhotoViewController::self() {
    return std::static_pointer_cast<PhotoViewController>(shared_from_this());
}

void PhotoViewController::viewDidLoad() {
    const auto me = std::static_pointer_cast<PhotoViewController>(shared_from_this());
    // With no watch stored under the saved "binnumber", an empty DeviceModel is used. Its DeviceID
    // is absent, so loadData never sends anything.
    const auto watches = DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    deviceModel_ = watches.empty() ? DeviceModel{} : watches.front();
    watchRelease_.follow(*this, deviceModel_.DeviceID.value_or(""));
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::setRightButton(*this, core::localized("camera"), [weak = std::weak_ptr(me)] {
        if (const auto screen = weak.lock())
            screen->showNext();
    });

    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width();
    // list_View_ holds the preview, labels, button and grid, so hiding it hides the whole photo
    // area.
    list_View_ = std::make_shared<ui::View>(ui::Rect(0, kTopInset, width, bounds.height() - kTopInset));
    view()->addSubview(list_View_);
    photo_ImageView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, kPreviewHeight));
    photo_ImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    photo_ImageView_->setBackgroundColor(gfx::Color::fromRGB255(235, 235, 235));
    list_View_->addSubview(photo_ImageView_);
    // The labels stack at heights 20, 34 and 20. y leaves the loop at kPreviewHeight + 78, and the
    // grid starts 6 points lower, at kPreviewHeight + 84.
    double y = kPreviewHeight + 4;
    for (auto* label : {&photo_person_Label_, &photo_address_Label_, &photo_time_Label_}) {
        // An address takes up to two lines.
        const double height = label == &photo_address_Label_ ? 34 : 20;
        const ui::Rect frame(10, y, width - 100, height);
        const gfx::Font font = gfx::Font::systemFont(13);
        *label = label == &photo_address_Label_ ? std::make_shared<LongTextLabel>(font, frame)
                                                : std::make_shared<ui::Label>(frame);
        (*label)->setFont(font);
        list_View_->addSubview(*label);
        y += height;
    }
    locationButton_ = std::make_shared<ui::Button>(ui::Rect(width - 86, kPreviewHeight + 20, 80, 40));
    locationButton_->setTitle(core::localized("location"));
    locationButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    locationButton_->setTitleColor(ScreenNavigationBar::actionColor());
    locationButton_->addTarget(me, &PhotoViewController::showLocation, ui::ControlEventTouchUpInside);
    list_View_->addSubview(locationButton_);

    // Sized from the screen width: on a 375-point screen, (375 − 9) / 4 gives 91.5-point squares,
    // four to a row with three 3-point gaps.
    const double side = (ui::Screen::shared().bounds().width() - 3 * kGridSpacing) / 4;
    const double gridTop = y + 6;
    collectionView_ = std::make_shared<ui::CollectionView>(
        ui::Rect(0, gridTop, width, list_View_->bounds().height() - gridTop),
        ui::CollectionViewFlowLayout{{side, side}, {}, kGridSpacing, kGridSpacing});
    collectionView_->setDataSource(me);
    collectionView_->setCollectionDelegate(me);
    list_View_->addSubview(collectionView_);

    readPhotos();
    // A placeholder left by an earlier visit still shows in this one: the list was read first.
    DataManager::shareInstance().deletePhotoWithPhotoID(std::string(kPendingPhotoId));
    // With no photos, the area stays hidden until storeList or the camera button shows it.
    if (!photoArray_.empty()) {
        showPreview(photoArray_.back(), false);
    } else {
        list_View_->setHidden(true);
        ui::kit::Toast::show(core::localized("no_photo"), 2.0, kToastOffset);
    }
    // The delayed reload captures the screen weakly, so a closed screen is not kept alive for it.
    core::DispatchQueue::main().after(0.1, [weak = std::weak_ptr(me)] {
        if (const auto screen = weak.lock())
            screen->collectionView_->reloadData();
    });

    observers_.observe<PhotoViewController>(
        me, "refreshPhoto",
        [](PhotoViewController& screen, const core::Notification&) { screen.refreshPhoto(); });
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    // Acting only on Began makes one press raise one alert. The point is taken in grid
    // coordinates, which indexPathForItemAtPoint expects.
    press->addAction([weak = std::weak_ptr(me)](ui::GestureRecognizer& recognizer) {
        const auto screen = weak.lock();
        if (screen && recognizer.state() == ui::GestureRecognizer::State::Began)
            screen->onLongPressed(recognizer.locationInView(screen->collectionView_.get()));
    });
    collectionView_->addGestureRecognizer(press);
}

void PhotoViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // Each appearance asks the service again for the watch's photos.
    loadData();
}

void PhotoViewController::viewDidAppear(bool) {
    watchRelease_.screenDidAppear(*this);
}

void PhotoViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void PhotoViewController::readPhotos() {
    // Replaces the whole array with the stored rows for this watch. Every change to the store is
    // followed by this read.
    photoArray_ = DataManager::shareInstance().isSelectPhotoTable(deviceModel_.DeviceID);
}

void PhotoViewController::loadData() {
    // Without a device id nothing is sent.
    if (deviceModel_.DeviceID)
        watchRelease_.send(ServiceActions::getDevicePhoto(UnheldWatch::named(deviceModel_.DeviceID)), self(),
                           kGetDevicePhotoTag);
}

void PhotoViewController::refreshPhoto() {
    // The placeholder is removed and the grid redrawn before the new list is asked for, so the
    // loading picture goes even if that request fails.
    DataManager::shareInstance().deletePhotoWithPhotoID(std::string(kPendingPhotoId));
    readPhotos();
    collectionView_->reloadData();
    loadData();
}

void PhotoViewController::showNext() {
    // A DeviceType of "2" selects the k4 prompt text.
    const bool k4 = text(deviceModel_.DeviceType) == "2";
    std::weak_ptr<PhotoViewController> weak =
        std::static_pointer_cast<PhotoViewController>(shared_from_this());
    ui::kit::TwoButtonAlert::show(
        core::localized("prompt"), core::localized(k4 ? "PS_watch_camera_k4" : "PS_watch_camera"),
        core::localized("cancel"), core::localized("OK"), {}, [weak] {
            const auto screen = weak.lock();
            if (!screen)
                return;
            // isFirst_ makes the next list or address reply move the preview to the newest photo,
            // even one the user had picked.
            screen->isFirst_ = true;
            // Shows the area in case this visit began without photos and hid it.
            screen->list_View_->setHidden(false);
            screen->watchRelease_.send(
                ServiceActions::sendDeviceCommand(UnheldWatch::named(screen->deviceModel_.DeviceID),
                                                  ServiceActions::DeviceCommand::TakePhoto),
                screen->self(), kTakePhotoTag);
        });
}

void PhotoViewController::showLocation() {
    // With no preview, or with the placeholder previewed, there is no location to show.
    if (!photoModel_ || text(photoModel_->Path) == kPendingPhotoPath)
        return;
    auto map =
        std::make_shared<PhotoLocationViewController>(WatchArgument::withBindNumber(deviceModel_.BindNumber));
    map->setTitle(core::localized("location"));
    map->setAddress(text(photoModel_->Address));
    map->setLat(text(photoModel_->Latitude));
    map->setLng(text(photoModel_->Longitude));
    map->setTime(text(photoModel_->CreateTime));
    map->setImage(text(photoModel_->Path));
    map->setSource(text(photoModel_->Source));
    if (const auto navigation = navigationController())
        navigation->pushViewController(map, true);
}

void PhotoViewController::onLongPressed(ui::Point pointInGrid) {
    const auto item = collectionView_->indexPathForItemAtPoint(pointInGrid);
    // A press off any item, or on an index the array no longer has, is ignored.
    if (!item || item->row >= static_cast<int>(photoArray_.size()))
        return;
    // The photo is copied at press time, so the alert's OK deletes that photo even if the array is
    // read again before it is tapped.
    pressedPhoto_ = photoAtItem(item->row);
    std::weak_ptr<PhotoViewController> weak =
        std::static_pointer_cast<PhotoViewController>(shared_from_this());
    ui::kit::TwoButtonAlert::show(core::localized("prompt"), core::localized("Delete_watch_camera"),
                                  core::localized("cancel"), core::localized("OK"), {}, [weak] {
                                      if (const auto screen = weak.lock())
                                          screen->deleteItem();
                                  });
}

void PhotoViewController::deleteItem() {
    if (!pressedPhoto_)
        return;
    const PhotoModel photo = *pressedPhoto_;
    // Cleared before acting, so a second OK for the same press does nothing.
    pressedPhoto_.reset();
    // The photo is removed from the store and the grid first; the list request and then the delete
    // request follow.
    DataManager::shareInstance().deletePhotoWithPhotoID(photo.DevicePhotoId);
    std::erase_if(photoArray_, [&](const PhotoModel& kept) { return samePhoto(kept, photo); });
    collectionView_->reloadData();
    loadData();
    watchRelease_.send(
        ServiceActions::deleteDevicePhoto(UnheldWatch::named(deviceModel_.DeviceID), photo.DevicePhotoId),
        self(), kDeleteDevicePhotoTag);
}

const PhotoModel& PhotoViewController::photoAtItem(int item) const {
    // Item 0 is the array's last photo. An item outside the array makes at() throw.
    return photoArray_.at(photoArray_.size() - 1 - static_cast<std::size_t>(item));
}

int PhotoViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(photoArray_.size());
}

std::shared_ptr<ui::CollectionViewCell>
PhotoViewController::cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<PhotoCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(PhotoCollectionViewCell::kReuseIdentifier));
    if (!cell) {
        // Laid out at its item's size before its photo is asked for, so the photo comes scaled to it.
        cell = std::make_shared<PhotoCollectionViewCell>();
        cell->setFrame(collectionView.frameForItemAtIndexPath(indexPath));
        cell->layoutIfNeeded();
    }
    const PhotoModel& photo = photoAtItem(indexPath.row);
    // A cell never stands empty: a photo not yet at hand shows the loading picture.
    setPhotoImage(cell->image_ImageView(), photo, gfx::Image::named(kPendingPhotoPath));
    // The row goes into the tag so didSelectItemAtIndexPath can find the chosen cell among the
    // visible ones.
    cell->setTag(indexPath.row);
    // The frame marks the previewed photo, whatever the redraw.
    const bool chosen = photoModel_ && samePhoto(*photoModel_, photo);
    cell->bg_Image()->setImage(chosen ? gfx::Image::named("selectphoto_icon") : nullptr);
    return cell;
}

void PhotoViewController::didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                   const ui::IndexPath& indexPath) {
    if (indexPath.row >= static_cast<int>(photoArray_.size()))
        return;
    // Marks a user choice, so later replies keep this preview unless followsNewest finds another
    // reason to move it.
    previewChosen_ = true;
    showPreview(photoAtItem(indexPath.row), false);
    // Only visible cells are updated here. Cells drawn later take their frame from photoModel_ in
    // cellForItemAtIndexPath.
    for (const auto& cell : collectionView.visibleCells()) {
        if (const auto photoCell = std::dynamic_pointer_cast<PhotoCollectionViewCell>(cell))
            photoCell->bg_Image()->setImage(
                cell->tag() == indexPath.row ? gfx::Image::named("selectphoto_icon") : nullptr);
    }
}

void PhotoViewController::showPreview(const PhotoModel& photo, bool afterAddress) {
    photoModel_ = photo;
    setPhotoImage(photo_ImageView_, photo, nullptr);
    // After an address reply the labels use fixed "来源" and "时间" prefixes; otherwise they use the
    // localized "source" and "time" texts.
    photo_person_Label_->setText(afterAddress ? "来源: " + text(photo.Source)
                                              : core::localized("source") + ": " + text(photo.Source));
    photo_address_Label_->setText(text(photo.Address));
    photo_time_Label_->setText(afterAddress ? "时间: " + text(photo.CreateTime)
                                            : core::localized("time") + ": " + text(photo.CreateTime));
}

void PhotoViewController::storeList(const nlohmann::json& reply) {
    const auto list = reply.find("List");
    // A reply without a "List" array changes nothing.
    if (list == reply.end() || !list->is_array())
        return;
    bool stored = false;
    for (const auto& entry : *list) {
        if (!entry.is_object())
            continue;
        PhotoModel row;
        row.DevicePhotoId = net::jsonText(entry, "DevicePhotoId");
        row.DeviceID = net::jsonText(entry, "DeviceID");
        row.Source = net::jsonText(entry, "Source");
        row.DeviceTime = net::jsonText(entry, "DeviceTime");
        row.Latitude = net::jsonText(entry, "Latitude");
        row.Longitude = net::jsonText(entry, "Longitude");
        row.Mark = net::jsonText(entry, "Mark");
        row.Path = net::jsonText(entry, "Path");
        row.Length = net::jsonText(entry, "Length");
        row.CreateTime = net::jsonText(entry, "CreateTime");
        row.UpdateTime = net::jsonText(entry, "UpdateTime");
        // The address starts out empty and is filled by the "GetAddress" reply, which finds its
        // photo by the request's tag. An id "1234" gives tag 1234.
        row.Address = "";
        // An entry without an id or a picture could never be matched, shown or deleted.
        if (!row.DevicePhotoId || !row.Path)
            continue;
        DataManager::shareInstance().addPhotoPhotoId(row);
        stored = true;
        ServiceActions::getAddress(row.Latitude, row.Longitude)
            .send(self(), core::leadingInteger(text(row.DevicePhotoId)));
    }
    // When nothing was stored, there is no read, preview change or redraw.
    if (!stored)
        return;
    readPhotos();
    // Photos that arrive on a visit that began without any show the photo area.
    list_View_->setHidden(false);
    if (followsNewest())
        previewNewest(false);
    // Each new photo takes its cell now, and every cell the photo of its item, which a press acts on.
    collectionView_->reloadData();
}

bool PhotoViewController::followsNewest() const {
    // The preview follows the newest photo after the camera button, while nothing is chosen, while
    // nothing is previewed, or while the placeholder is previewed.
    return isFirst_ || !previewChosen_ || !photoModel_ || text(photoModel_->Path) == kPendingPhotoPath;
}

void PhotoViewController::previewNewest(bool afterAddress) {
    previewChosen_ = false;
    if (!photoArray_.empty())
        showPreview(photoArray_.back(), afterAddress);
}

void PhotoViewController::storeAddress(const WebService& request, const nlohmann::json& reply) {
    // The placeholder never takes an address. Ids with the same leading integer are not told
    // apart, and the first of them in the array gets the address.
    const auto matches = [&](const PhotoModel& photo) {
        return core::leadingInteger(text(photo.DevicePhotoId)) == request.tag() &&
               text(photo.Path) != kPendingPhotoPath;
    };
    const auto found = std::find_if(photoArray_.begin(), photoArray_.end(), matches);
    if (found == photoArray_.end())
        return;
    const PhotoModel photo = *found;
    // The address is written to the store and the array is read again, so the photo in memory
    // carries it too.
    DataManager::shareInstance().updataSQLAndTypeAndValueAndDevicePhotoId(
        "photo_table", "Address", photoAddress(reply), photo.DevicePhotoId);
    readPhotos();
    // The preview shows the newest photo until the parent chooses one; a chosen photo stays, with its
    // new address when it is this one.
    if (followsNewest()) {
        previewNewest(true);
    } else if (samePhoto(*photoModel_, photo)) {
        const auto updated = std::find_if(photoArray_.begin(), photoArray_.end(),
                                          [&](const PhotoModel& kept) { return samePhoto(kept, photo); });
        if (updated != photoArray_.end())
            showPreview(*updated, true);
    }
    // The camera's hold on the preview ends with the first address reply after the camera button.
    isFirst_ = false;
    collectionView_->reloadData();
}

void PhotoViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess) {
        // "GetAddress" is checked by action name before the tags, because its tag is a photo id
        // and could equal one of the fixed tags.
        if (request.webServiceAction() == "GetAddress") {
            storeAddress(request, reply->object);
        } else if (request.tag() == kGetDevicePhotoTag) {
            storeList(reply->object);
        } else if (request.tag() == kTakePhotoTag) {
            // A successful take-photo request puts the placeholder row into the store and the grid
            // until refreshPhoto clears it.
            DataManager::shareInstance().addPhotoPhotoId(pendingPhotoRow(deviceModel_.DeviceID));
            readPhotos();
            collectionView_->reloadData();
        }
        return;
    }
    // A reply with code 2 is dropped without a toast.
    if (reply->code == 2)
        return;
    // Any other failure shows the service's own message and leaves the photos as they were.
    ui::kit::Toast::show(reply->message, 2.0, kToastOffset);
}
