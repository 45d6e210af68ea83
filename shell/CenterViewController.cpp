/*
 * Builds and runs the home screen: a map with the current watch's position, a top bar with its
 * picture, name, battery, fix type and address, and buttons that open the other screens. The
 * screen state lives in a HomePoll, created in viewDidLoad and read or changed only through
 * poll_->withState. The poll's thread and each service reply pass through it and call back into
 * the show methods here. loadView must run before viewDidLoad, and viewDidLoad before any method
 * that reads the state, because currentWatch dereferences poll_ without a check. Buttons mostly
 * post notifications for the containing screen; alerts and the call sheet come back by tag.
 */
#include "shell/CenterViewController.h"

#include "account/RelationStep.h"
#include "location/MylocationAnnotationView.h"
#include "location/WatchAnnotationView.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/device/LocationManager.h"
#include "platform/device/UrlOpener.h"
#include "platform/gfx/Image.h"
#include "platform/map/MapFrame.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/UserLocation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/BadgeView.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/WatchCapabilities.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "shell/CurrentWatchChange.h"
#include "shell/HomePoll.h"
#include "shell/HomeScreenTexts.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"
#include "widgets/PulseSpinnerView.h"

#include <cmath>

namespace {

// The duration and vertical offset of the toasts shown when a watch number is missing.
constexpr double kToastSeconds = 3.0;
constexpr double kToastOffset = 50;
// How long the pulse spinner by the locate button animates.
constexpr double kSpinnerSeconds = 5.0;

core::UserSettings& settings() {
    return core::UserSettings::shared();
}
// A missing key reads as an empty string.
std::string setting(const std::string& key) {
    return settings().string(key).value_or("");
}

long long integerOf(const std::optional<std::string>& text) {
    return core::leadingInteger(text.value_or(""));
}

std::shared_ptr<ui::Button> makeButton(const std::string& image, ui::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(gfx::Image::named(image));
    return button;
}

// A watch of the account: an empty id names none, and a released one is no longer the account's.
bool isHeld(const std::optional<std::string>& deviceId) {
    return deviceId && !deviceId->empty() &&
           !DataManager::shareInstance().isSelectFaWithDevice(deviceId).empty();
}

// Until a poll entry or a push has named a watch in NODeviceID, there is no watch to ask for.
bool namesHeldWatch() {
    return isHeld(core::UserSettings::shared().string("NODeviceID"));
}

} // namespace

CenterViewController::CenterViewController() = default;

// The poll thread is stopped and joined first, so it cannot call back into this screen once its
// members are destroyed.
CenterViewController::~CenterViewController() {
    if (poll_)
        poll_->stopAndJoin();
}

// Needs the screen to be owned by a shared_ptr, so loadView and viewDidLoad, which both call it,
// must not run from the constructor.
std::shared_ptr<CenterViewController> CenterViewController::self() {
    return std::static_pointer_cast<CenterViewController>(shared_from_this());
}

// This screen is the delegate of every request it sends; the replies come back through
// WebServiceGetCompleted, which hands them to the poll.
void CenterViewController::send(const ServiceRequest& request, std::int64_t tag) {
    request.send(std::static_pointer_cast<WebServiceProtocol>(self()), tag);
}

// Posts with a weak reference to this screen as the sender, so the notification does not keep the
// screen alive.
void CenterViewController::post(const std::string& name) {
    core::NotificationCenter::shared().post(name, weak_from_this());
}

// A fixed 320 by 568 layout. The map fills the view and the bars and buttons are added after it,
// so they lie above it.
void CenterViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
    root->setBackgroundColor(ui::Color::white());
    mapView_ = std::make_shared<map::MapView>(ui::Rect{0, 0, 320, 568});
    root->addSubview(mapView_);

    auto top = std::make_shared<ui::View>(ui::Rect{0, 20, 320, 70});
    top->setBackgroundColor(ui::Color::white(0.9));
    root->addSubview(top);
    auto menu = makeButton("home_menu", {8, 20, 36, 36});
    menu->addTarget(self(), &CenterViewController::showLeftAction, ui::ControlEventTouchUpInside);
    top->addSubview(menu);
    headView_ = std::make_shared<ui::ImageView>(ui::Rect{50, 8, 54, 54});
    top->addSubview(headView_);
    nameLabel_ = std::make_shared<ui::Label>(ui::Rect{112, 8, 120, 22});
    top->addSubview(nameLabel_);
    batImage_ = std::make_shared<ui::ImageView>(ui::Rect{236, 10, 30, 16});
    top->addSubview(batImage_);
    typeImage_ = std::make_shared<ui::ImageView>(ui::Rect{272, 8, 20, 20});
    top->addSubview(typeImage_);
    // Three lines: the date, the road and two places beside it fit whole.
    addressLabel_ = std::make_shared<LongTextLabel>(ui::Font::systemFont(11), ui::Rect{112, 30, 200, 39});
    top->addSubview(addressLabel_);

    auto rightColumn = [&](const std::string& image, double y) {
        return makeButton(image, {272, y, 40, 40});
    };
    // The right-hand column sits at x 272, with buttons 44 points apart from y 100 (map type,
    // photo, message) and from y 300 (zoom in, zoom out).
    mapTypeBtn_ = rightColumn("satellite_maps", 100);
    mapTypeBtn_->addTarget(self(), &CenterViewController::mapType, ui::ControlEventTouchUpInside);
    auto zoomInBtn = rightColumn("home_zoom_in", 300);
    zoomInBtn->addTarget(self(), &CenterViewController::zoomIn, ui::ControlEventTouchUpInside);
    auto zoomOutBtn = rightColumn("home_zoom_out", 344);
    zoomOutBtn->addTarget(self(), &CenterViewController::zoomOut, ui::ControlEventTouchUpInside);
    photo_btn_ = rightColumn("home_photo", 144);
    photo_btn_->addTarget(self(), &CenterViewController::showPhoto, ui::ControlEventTouchUpInside);
    auto record = rightColumn("home_message", 188);
    record->addTarget(self(), &CenterViewController::showRecord, ui::ControlEventTouchUpInside);
    // The red dot covers the top right corner of the message button (x 272 to 312, y 188). It
    // stays hidden until showMessageDot shows it.
    cirCleImage_ = std::make_shared<ui::ImageView>(ui::Rect{302, 188, 10, 10});
    cirCleImage_->setImage(gfx::Image::named("red_dot"));
    cirCleImage_->setHidden(true);
    for (const auto& view : {mapTypeBtn_, zoomInBtn, zoomOutBtn, photo_btn_, record})
        root->addSubview(view);
    root->addSubview(cirCleImage_);

    auto showWatchBtn = makeButton("home_watch", {8, 344, 40, 40});
    showWatchBtn->addTarget(self(), &CenterViewController::showWatch, ui::ControlEventTouchUpInside);
    auto showPhoneBtn = makeButton("home_phone", {8, 300, 40, 40});
    showPhoneBtn->addTarget(self(), &CenterViewController::showPhone, ui::ControlEventTouchUpInside);
    root->addSubview(showWatchBtn);
    root->addSubview(showPhoneBtn);

    auto bottom = std::make_shared<ui::View>(ui::Rect{0, 488, 320, 80});
    bottom->setBackgroundColor(ui::Color::white(0.9));
    root->addSubview(bottom);
    // A 4-point strip along the top of the bottom bar. It is hidden together with the chat and
    // guard controls on a K4 watch.
    cirbgImage_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 4});
    bottom->addSubview(cirbgImage_);
    auto call = makeButton("home_call", {10, 8, 50, 50});
    call->addTarget(self(), &CenterViewController::showTelPhone, ui::ControlEventTouchUpInside);
    audioBtn_ = makeButton("home_chat", {72, 8, 50, 50});
    audioBtn_->addTarget(self(), &CenterViewController::showAudioView, ui::ControlEventTouchUpInside);
    locationBtn_ = makeButton("home_locate", {135, 4, 50, 50});
    locationBtn_->addTarget(self(), &CenterViewController::watchPhone, ui::ControlEventTouchUpInside);
    shouhuBtn_ = makeButton("home_guard", {198, 8, 50, 50});
    shouhuBtn_->addTarget(self(), &CenterViewController::showSchoolView, ui::ControlEventTouchUpInside);
    auto find = makeButton("home_find", {260, 8, 50, 50});
    find->addTarget(self(), &CenterViewController::findWatch, ui::ControlEventTouchUpInside);
    for (const auto& view : {call, audioBtn_, locationBtn_, shouhuBtn_, find})
        bottom->addSubview(view);
    // The countdown is the locate button's caption, between the others: over the button's picture
    // it could not be read.
    second_label_ = std::make_shared<ui::Label>(ui::Rect{137, 60, 36, 16});
    second_label_->setTextAlignment(ui::TextAlignment::Center);
    second_label_->setFont(ui::Font::systemFont(12));
    bottom->addSubview(second_label_);
    // Captions a little wider than their buttons, centred under them, so that "School guardian" fits.
    weilliao_Label_ = std::make_shared<ui::Label>(ui::Rect{57, 60, 80, 16});
    // The chat caption spans 57 to 137, so its centre is 97 = 72 + 50 / 2, the chat button's
    // centre. The guard caption spans 173 to 273, centred on 223 = 198 + 25.
    shouhu_label_ = std::make_shared<ui::Label>(ui::Rect{173, 60, 100, 16});
    weilliao_Label_->setText(core::localized("chat"));
    shouhu_label_->setText(core::localized("school_defend"));
    for (const auto& caption : {weilliao_Label_, shouhu_label_}) {
        caption->setFont(ui::Font::systemFont(10));
        caption->setTextAlignment(ui::TextAlignment::Center);
        bottom->addSubview(caption);
    }
    setView(root);
}

void CenterViewController::viewDidLoad() {
    // The poll must exist before any state is read or written below.
    poll_ = std::make_shared<HomePoll>(self());
    // The locate countdown starts from 60 seconds.
    second_ = 60;
    // The flag alone: deviceModelType is written once the tests below have run on the watch.
    WatchCapabilities::resetIsK4Watch();
    mapType_ = 0;
    addressLabel_->setText(core::localized("get_location_b"));
    settings().set("addSuccess", "0");

    const std::vector<std::string> version = core::split(core::Configuration::current().appVersion, ".");
    // The dotted version becomes one number with two digits for each lower part: 2.3.1 gives 2 *
    // 10000 + 3 * 100 + 1 = 20301. offerUpdate compares it with the latest version.
    ver_ = static_cast<int>(core::leadingInteger(part(version, 0)) * 10000 +
                            core::leadingInteger(part(version, 1)) * 100 +
                            core::leadingInteger(part(version, 2)));
    send(ServiceActions::checkAppVersion(), HomePoll::kCheckAppVersionTag);

    DataManager& store = DataManager::shareInstance();
    // Without a watch for binnumber the screen asks to pop to the root but keeps loading, so
    // currentWatch returns the state's default record.
    const auto watches = store.isSelect(settings().string("binnumber"));
    if (watches.empty())
        post("poptoroot");
    else
        poll_->withState([&](HomeScreenState& state) { state.deviceModel = watches.front(); });
    const DeviceModel watch = currentWatch();
    const auto positions = store.isSelectLocationTable(watch.DeviceID);
    if (positions.empty())
        post("poptoroot");
    else
        poll_->withState([&](HomeScreenState& state) { state.locationModel = positions.front(); });
    mapView_->setDelegate(std::static_pointer_cast<map::MapViewDelegate>(self()));
    nameLabel_->setText(nameText(watch));
    showWatchHead(watch);
    mapView_->setShowsScale(true);
    getLocation();
    // Asks the server for the watch's current state under the notification tag; the locate button
    // sends the same request under kLocateTag.
    FirstLocation();

    // The first cached row is kept as locationcache and the last as locationcache_lately.
    const auto cache = store.isSelectLocationCacheWithDeviceID(watch.DeviceID);
    poll_->withState([&](HomeScreenState& state) {
        state.locationcacheArray = cache;
        if (!cache.empty()) {
            state.locationcache = cache.front();
            state.locationcache_lately = cache.back();
        }
    });
    if (cache.empty())
        post("poptoroot");

    const std::weak_ptr<CenterViewController> weak = self();
    // The observers hold the screen weakly, so a post arriving after the screen is gone reaches
    // nothing.
    CurrentWatchChange::observe<CenterViewController>(observers_, weak, &CenterViewController::ChangeHead);
    // The phone book of the watch the post names (an approved request's), whichever watch the poll
    // has named in NODeviceID since.
    observers_.observe<CenterViewController>(
        weak, "refreshBook", [](CenterViewController& screen, const core::Notification& post) {
            if (const auto* deviceId = std::any_cast<std::string>(&post.object))
                screen.getContant(*deviceId);
        });
    observers_.observe<CenterViewController>(
        weak, "threadExit", [](CenterViewController& screen, const core::Notification& threadExit) {
            // Only a threadExit post that stopsPollOf matches with this screen's session stops
            // this screen's poll.
            if (screenkit::SignInSession::stopsPollOf(threadExit, screen.session_))
                screen.threadExit();
        });
    // The poll starts only after the observers are registered, so no post from the poll's first
    // round is missed.
    newThread();
    setEdgesForExtendedLayout(ui::RectEdgeNone);

    // Phone location is started only when location services are on, with best accuracy and a
    // 10-metre distance filter.
    if (device::LocationManager::locationServicesEnabled()) {
        locationManager_ = device::LocationManager::create();
        locationManager_->setDelegate(std::static_pointer_cast<device::LocationManagerDelegate>(self()));
        locationManager_->requestWhenInUseAuthorization();
        locationManager_->setDesiredAccuracy(device::LocationManager::accuracyBest);
        locationManager_->setDistanceFilter(10);
        locationManager_->startUpdatingLocation();
        mapView_->setShowsUserLocation(true);
        mapView_->setZoomEnabled(true);
        mapView_->setScrollEnabled(true);
    }
    // The countdown's caption and the capability tests apply whether or not location services are on,
    // so that deviceModelType always names the current watch's family.
    second_label_->setText("");
    // An empty firmware is replaced with the default here, and only CurrentFirmware is written
    // back to the shared state.
    DeviceModel tested = currentWatch();
    applyCapabilities(tested, true);
    poll_->withState([&](HomeScreenState& state) {
        state.deviceModel.CurrentFirmware = tested.CurrentFirmware;
        // A zero old position becomes the default point.
        if (state.locationCar_old == device::Coordinate{})
            state.locationCar_old = kDefaultPoint;
    });
}

// isGPS is true unless the firmware contains one of the no-satellite tags. The K4 flag hides the
// chat and guard captions, their buttons and the strip, and shows them again for other watches.
void CenterViewController::applyCapabilities(DeviceModel& watch, bool replaceEmptyFirmware) {
    if (replaceEmptyFirmware && watch.CurrentFirmware.value_or("").empty())
        watch.CurrentFirmware = WatchCapabilities::kDefaultFirmware;
    const bool gps = !WatchCapabilities::firmwareContainsAny(watch, WatchCapabilities::noSatelliteTags());
    const bool k4 = WatchCapabilities::computeIsK4Watch(watch);
    poll_->withState([gps](HomeScreenState& state) { state.isGPS = gps; });
    WatchCapabilities::setIsK4Watch(k4);
    for (ui::View* view :
         std::initializer_list<ui::View*>{weilliao_Label_.get(), shouhu_label_.get(), shouhuBtn_.get(),
                                          audioBtn_.get(), cirbgImage_.get()})
        view->setHidden(k4);
}

// An empty or missing baby name falls back to the same text AppDelegate uses as the application
// name.
std::string CenterViewController::nameText(const DeviceModel& watch) const {
    const std::string name = watch.BabyName.value_or("");
    return name.empty() ? std::string("Quorvane") : name;
}

void CenterViewController::showWatchHead(const DeviceModel& watch) {
    // The picture comes from the file server; until it does, or when it cannot, the placeholder stands.
    const gfx::ImagePtr placeholder = gfx::Image::named("user_head_normal");
    const std::string photo = watch.Photo.value_or("");
    if (photo.empty()) {
        // A pending download for the previous watch's picture is cancelled, so it cannot replace
        // the placeholder later.
        ui::cancelImageLoad(*headView_);
        headView_->setImage(placeholder);
    } else {
        ui::setImageWithUrl(headView_, IFile::imageUrl(photo), placeholder);
    }
}

// The state is updated before the views, and getLocation then reads the new watch from it. Here an
// empty firmware is left empty.
void CenterViewController::ChangeHead(const DeviceModel& current) {
    DeviceModel watch = current;
    poll_->withState([&watch](HomeScreenState& state) { state.deviceModel = watch; });
    applyCapabilities(watch, false);
    showWatchHead(watch);
    nameLabel_->setText(nameText(watch));
    getLocation();
}

device::Coordinate CenterViewController::locationCar() const {
    // Before viewDidLoad the watch position reads as zero and isGPS reads as true.
    return poll_ ? poll_->withState([](const HomeScreenState& state) { return state.locationCar; })
                 : device::Coordinate{};
}

bool CenterViewController::isGPS() const {
    return !poll_ || poll_->withState([](const HomeScreenState& state) { return state.isGPS; });
}

DeviceModel CenterViewController::currentWatch() const {
    return poll_->withState([](const HomeScreenState& state) { return state.deviceModel; });
}

// Ends a locate countdown: both timers are invalidated and dropped, the button is enabled again
// and the count resets to 60.
void CenterViewController::stopLocateLock() {
    for (auto* timer : {&refreshTimer_, &secondTimer_}) {
        if (*timer)
            (*timer)->invalidate();
        timer->reset();
    }
    second_label_->setText("");
    locationBtn_->setEnabled(true);
    locationBtn_->setUserInteractionEnabled(true);
    second_ = 60;
}

void CenterViewController::getLocation() {
    const DeviceModel watch = currentWatch();
    showLocation(watch, DataManager::shareInstance().isSelectLocationTable(watch.DeviceID));
}

// Positions that arrive for a watch other than the current one are not shown; the current watch's
// stored positions are read instead.
void CenterViewController::showStoredLocation(const std::optional<std::string>& deviceId,
                                              const std::vector<LocationModel>& positions) {
    const DeviceModel watch = currentWatch();
    if (deviceId != watch.DeviceID) {
        getLocation();
        return;
    }
    showLocation(watch, positions);
}

void CenterViewController::showLocation(const DeviceModel& watch,
                                        const std::vector<LocationModel>& positions) {
    // Showing any position ends a running locate countdown and clears the pins.
    stopLocateLock();
    mapView_->removeAnnotations(mapView_->annotations());
    const std::string noData = core::localized("Temporarily_no_data") + "...";
    LocationModel position;
    device::Coordinate car;
    bool gps = true;
    std::vector<LocationCache> cache;
    poll_->withState([&](HomeScreenState& state) {
        if (!positions.empty())
            state.locationModel = positions.front();
        if (state.locationModel)
            position = *state.locationModel;
        // The first new position replaces the state's locationModel. Without any position the
        // coordinates come from an empty LocationModel.
        car = {coordinateDegrees(position.Latitude), coordinateDegrees(position.Longitude)};
        // A latitude beyond the pole cannot be centred on; the screen falls back to the default point.
        if (std::fabs(car.latitude) > 90 || std::fabs(car.longitude) > 180) {
            state.locationCar_old = kDefaultPoint;
            car = {};
        }
        state.locationCar = car;
        gps = state.isGPS;
        cache = state.locationcacheArray;
    });
    const std::string time = positionTimeText(position, settings().integer("currentLanguage_phone"));
    poll_->withState([&time](HomeScreenState& state) { state.severTimer = time; });
    // A zero latitude or longitude counts as no position, so the map gets no region and no pin.
    if (car.latitude != 0 && car.longitude != 0) {
        theSpan_ = {kWatchSpan, kWatchSpan};
        mapView_->setRegion({car, theSpan_});
        mapView_->addAnnotation(std::make_shared<map::PointAnnotation>(car));
    }
    batImage_->setImage(gfx::Image::named(batteryIconName(integerOf(position.Electricity))));
    // When fixIconName gives no icon, the fix icon is left as it was, and the address line and the
    // state show the no-data text after the time.
    if (const auto icon = fixIconName(integerOf(position.LocationType), watch, gps)) {
        typeImage_->setImage(gfx::Image::named(*icon));
    } else {
        addressLabel_->setText(time + " " + noData);
        poll_->withState([&noData](HomeScreenState& state) { state.address_str = noData; });
    }
    nameLabel_->setText(nameText(watch));

    // Cached rows match only when both coordinate strings are exactly equal. A hit shows the
    // cached address and returns, so no address request is sent.
    for (const LocationCache& row : cache) {
        if (row.LatitudeCache == position.Latitude && row.LongitudeCache == position.Longitude) {
            poll_->withState([&row](HomeScreenState& state) {
                state.locationCar = {coordinateDegrees(row.LatitudeCache),
                                     coordinateDegrees(row.LongitudeCache)};
            });
            addressLabel_->setText(time + "  " + row.LocationAddress.value_or(""));
            return;
        }
    }
    // Without a cache hit the server is asked for the address only when both coordinates are
    // non-empty. Its reply goes through the poll under kAddressTag.
    if (!position.Latitude.value_or("").empty() && !position.Longitude.value_or("").empty())
        send(ServiceActions::getAddress(position.Latitude, position.Longitude), HomePoll::kAddressTag);
}

// True when map::usesShiftedMapFrame is false for the coordinate.
bool CenterViewController::isLocationOutOfChina(const device::Coordinate& coordinate) {
    return !map::usesShiftedMapFrame(coordinate);
}

// Outside the shifted frame the phone's position becomes the zero coordinate, which showPhone
// treats as unknown.
device::Coordinate CenterViewController::offsetPhoneCoordinate(const device::Coordinate& coordinate) {
    if (isLocationOutOfChina(coordinate))
        return {};
    return map::mapFrameCoordinate(coordinate);
}

void CenterViewController::locationManagerDidUpdateToLocationFromLocation(
    device::LocationManager& manager, const device::Location& newLocation,
    const std::optional<device::Location>&) {
    // Before any watch position is known, the span is set to the watch span.
    if (locationCar() == device::Coordinate{})
        theSpan_ = {kWatchSpan, kWatchSpan};
    myLocation_ = offsetPhoneCoordinate(newLocation.coordinate);
    settings().set("myLa", myLocation_.latitude);
    settings().set("myLo", myLocation_.longitude);
    // Updates stop after the first one; showPhone starts them again.
    manager.stopUpdatingLocation();
}

// The map is recentred only when the phone's position has changed since the last recentring.
void CenterViewController::mapViewDidUpdateUserLocation(map::MapView& mapView, map::UserLocation&) {
    if (myLocation_ == myLocation_old_)
        return;
    myLocation_old_ = myLocation_;
    mapView.setUserTrackingMode(map::UserTrackingMode::follow, true);
    mapView.setRegion(
        map::CoordinateRegion::withDistance(myLocation_, kPhoneRegionMetres, kPhoneRegionMetres), true);
}

std::shared_ptr<map::AnnotationView>
CenterViewController::mapViewViewForAnnotation(map::MapView& mapView,
                                               const std::shared_ptr<map::Annotation>& annotation) {
    // The phone's own location and the watch pin use separate reuse identifiers, so a dequeued
    // view is always of the matching class. The annotation and image are set again because a
    // reused view may have shown another pin.
    if (std::dynamic_pointer_cast<map::UserLocation>(annotation)) {
        auto view = mapView.dequeueReusableAnnotationViewWithIdentifier("4rrrnwwwwwww");
        if (!view)
            view = std::make_shared<MylocationAnnotationView>(annotation, "4rrrnwwwwwww");
        view->setAnnotation(annotation);
        view->setImage(gfx::Image::named("myLocation_icon"));
        return view;
    }
    auto view = mapView.dequeueReusableAnnotationViewWithIdentifier("4rrrn");
    if (!view)
        view = std::make_shared<WatchAnnotationView>(annotation, "4rrrn");
    view->setAnnotation(annotation);
    view->setImage(gfx::Image::named("location_watch"));
    return view;
}

// These forward to the poll, which owns the thread and the shared state.
void CenterViewController::newThread() {
    poll_->newThread();
}
void CenterViewController::ChangeNotifitication() {
    poll_->ChangeNotifitication();
}
void CenterViewController::threadExit() {
    if (poll_)
        poll_->threadExit();
}
bool CenterViewController::isPolling() const {
    return poll_ && poll_->isPolling();
}
std::optional<std::thread::id> CenterViewController::pollThreadId() const {
    return poll_ ? poll_->pollThreadId() : std::nullopt;
}
void CenterViewController::WebServiceGetCompleted(WebService& request) {
    poll_->WebServiceGetCompleted(request);
}

void CenterViewController::showAddressLine(const std::string& line) {
    addressLabel_->setText(line);
}

void CenterViewController::showFixIcon(const std::string& imageName) {
    typeImage_->setImage(gfx::Image::named(imageName));
}

// The old badge is always removed. A count below 1 leaves no badge; otherwise the badge shows the
// count, or no text when numbered is false.
void CenterViewController::showVoiceBadge(long long voice, bool numbered) {
    if (bageView_)
        bageView_->removeFromSuperview();
    bageView_.reset();
    if (voice < 1)
        return;
    auto badge = std::make_shared<ui::kit::BadgeView>(numbered ? std::to_string(voice) : std::string{});
    badge->placeAtTopRightOf(*audioBtn_);
    audioBtn_->addSubview(badge);
    bageView_ = badge;
}

void CenterViewController::showMessageDot(bool shown) {
    cirCleImage_->setHidden(!shown);
}

void CenterViewController::showAssociationAlert(const std::string& message, const std::string& deviceId,
                                                const std::string& requesterId) {
    auto alert = std::make_shared<ui::AlertView>(
        core::localized("prompt"), message, std::static_pointer_cast<ui::AlertViewDelegate>(self()),
        core::localized("cancel"), std::vector<std::string>{core::localized("OK")});
    alert->setTag(kAssociationAlertTag);
    // Keyed by the alert's address, so showing another alert for the same address replaces its
    // request.
    associationRequests_.insert_or_assign(alert.get(), AssociationRequest{deviceId, requesterId});
    alert->show();
}

// Example: with ver_ 20301 and a latest version of 20400 the alert is shown. Button 1, update now,
// reaches the default case of alertViewClickedButtonAtIndex, which opens AppleUrl.
void CenterViewController::offerUpdate(long long latestVersion) {
    if (ver_ >= latestVersion)
        return;
    auto alert = std::make_shared<ui::AlertView>(
        core::localized("have_new_versions"), core::localized("have_new_versions"),
        std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt,
        std::vector<std::string>{core::localized("update_latter"), core::localized("update_now")});
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void CenterViewController::showLocateSpinner() {
    auto spinner = std::make_shared<PulseSpinnerView>();
    // The locate button's centre is converted from the bottom bar into the root view's
    // coordinates, so the spinner sits over the button.
    spinner->setCenter(locationBtn_->superview()->convertPointToView(locationBtn_->center(), view().get()));
    spinner->startAnimating();
    view()->addSubview(spinner);
    // After five seconds the timer stops the animation.
    doubleBounceTimer_ = core::Timer::scheduledTimer(kSpinnerSeconds, false,
                                                     [spinner](core::Timer&) { spinner->stopAnimating(); });
}

void CenterViewController::FirstLocation() {
    send(ServiceActions::refreshDeviceState(issue(currentWatch().DeviceID)), HomePoll::kNotificationTag);
}
void CenterViewController::getBabyList() {
    // getBabyList and getDevieSet ask about the watch in NODeviceID, which the poll or a push
    // sets, not necessarily the current one.
    send(ServiceActions::getDeviceDetail(issue(settings().string("NODeviceID"))), HomePoll::kDeviceDetailTag);
}
void CenterViewController::getDevieSet() {
    send(ServiceActions::getDeviceSet(issue(settings().string("NODeviceID"))), HomePoll::kDeviceSetTag);
}
void CenterViewController::getContant(const std::string& deviceId) {
    // A watch that is no longer held gets no contact request.
    if (isHeld(deviceId))
        send(ServiceActions::getDeviceContact(issue(deviceId)), HomePoll::kDeviceContactTag);
}

void CenterViewController::showLeftAction() {
    settings().set("showLeft", "0");
    post("showLeft");
}

void CenterViewController::showTelPhone() {
    const DeviceModel watch = currentWatch();
    // DeviceType "2" marks a K4 watch, whose texts carry the _k4 keys.
    const bool k4 = watch.DeviceType.value_or("") == "2";
    auto sheet = std::make_shared<ui::kit::ActionSheet>(
        core::localized("call"), std::static_pointer_cast<ui::kit::ActionSheetDelegate>(self()),
        core::localized("cancel"), std::nullopt,
        std::vector<std::string>{core::localized(k4 ? "watch_no_k4" : "watch_no"),
                                 core::localized(k4 ? "watch_short_phone_k4" : "watch_short_phone")});
    sheet->setTag(kCallSheetTag);
    sheet->showInView(view());
}

// Button 0 calls the watch number (telType 0) and button 1 the short number (telType 1). When the
// number is empty a toast asks for it first, and other indexes are ignored.
void CenterViewController::didClickOnButtonIndex(ui::kit::ActionSheet&, int buttonIndex) {
    const DeviceModel watch = currentWatch();
    const bool k4 = watch.DeviceType.value_or("") == "2";
    if (buttonIndex == 0) {
        if (!watch.PhoneNumber.value_or("").empty()) {
            settings().set("telType", "0");
            post("showTelPhone");
        } else {
            ui::kit::Toast::show(core::localized(k4 ? "edit_watch_no_first_k4" : "edit_watch_no_first"),
                                 kToastSeconds, kToastOffset);
        }
    } else if (buttonIndex == 1) {
        if (!watch.PhoneCornet.value_or("").empty()) {
            settings().set("telType", "1");
            post("showTelPhone");
        } else {
            ui::kit::Toast::show(
                core::localized(k4 ? "edit_watch_cornet_first_k4" : "edit_watch_cornet_first"), kToastSeconds,
                kToastOffset);
        }
    }
}

// A K4 watch has no chat. Otherwise the voice badge is cleared before the chat screen is asked
// for.
void CenterViewController::showAudioView() {
    if (currentWatch().DeviceType.value_or("") == "2")
        return;
    showVoiceBadge(0, false);
    post("showAudio");
}

void CenterViewController::showSchoolView() {
    if (currentWatch().DeviceType.value_or("") != "2")
        post("showSchool");
}

void CenterViewController::showRecord() {
    cirCleImage_->setHidden(true);
    post("showMessageRecord");
}

void CenterViewController::showPhoto() {
    post("showPhotoView");
}

// Starts a 60-second lock on the locate button. A one-shot timer enables the button again after 60
// seconds and a repeating one counts down each second. Both hold the screen weakly, and the
// repeating one stops itself once the screen is gone.
void CenterViewController::watchPhone() {
    second_ = 60;
    send(ServiceActions::refreshDeviceState(issue(currentWatch().DeviceID)), HomePoll::kLocateTag);
    locationBtn_->setEnabled(false);
    addressLabel_->setText(core::localized("get_location_b"));
    const std::weak_ptr<CenterViewController> weak = self();
    refreshTimer_ = core::Timer::scheduledTimer(60.0, false, [weak](core::Timer&) {
        if (auto screen = weak.lock())
            screen->changeBtnUse();
    });
    secondTimer_ = core::Timer::scheduledTimer(1.0, true, [weak](core::Timer& timer) {
        if (auto screen = weak.lock())
            screen->changeSecondLabel();
        else
            timer.invalidate();
    });
}

// Trace from 60: the first tick shows 59, and so on until the tick at n = 3 shows 2. At n = 2 the
// label keeps 2 and the cached address may be restored, and at n = 1 the label is cleared.
void CenterViewController::changeSecondLabel() {
    const int n = second_;
    second_ = n - 1;
    if (n == 1) {
        second_label_->setText("");
    } else if (n == 2) {
        // The last second: a shown position the poll already cached gets its address back.
        const auto line = poll_->withState([](const HomeScreenState& state) -> std::optional<std::string> {
            // The address comes back only if the shown position is still the old one and the poll
            // has cached a row.
            if (state.locationCar == state.locationCar_old && state.locationcache)
                return state.severTimer + "  " + state.locationcache->LocationAddress.value_or("");
            return std::nullopt;
        });
        if (line)
            addressLabel_->setText(*line);
    } else {
        second_label_->setText(std::to_string(second_));
    }
}

// Unlike stopLocateLock this leaves second_ as it is, but watchPhone sets it to 60 again before
// each countdown.
void CenterViewController::changeBtnUse() {
    second_label_->setText("");
    locationBtn_->setUserInteractionEnabled(true);
    locationBtn_->setEnabled(true);
    for (auto* timer : {&refreshTimer_, &secondTimer_}) {
        if (*timer)
            (*timer)->invalidate();
        timer->reset();
    }
}

void CenterViewController::findWatch() {
    const DeviceModel watch = currentWatch();
    const bool k4 = watch.DeviceType.value_or("") == "2";
    auto alert = std::make_shared<ui::AlertView>(
        core::localized("prompt"), core::localized(k4 ? "sure_find_watch_k4" : "sure_find_watch"),
        std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt,
        std::vector<std::string>{core::localized("cancel"), core::localized("OK")});
    // Cancel is button 0 and OK button 1, matching the check in alertViewClickedButtonAtIndex.
    alert->setTag(kFindAlertTag);
    alert->show();
}

// An association request is dropped on any button, so a cancelled request is never answered from
// this screen.
void CenterViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    const auto request = associationRequests_.find(&alertView);
    std::optional<AssociationRequest> answered;
    if (request != associationRequests_.end()) {
        answered = request->second;
        associationRequests_.erase(request);
    }
    if (buttonIndex != 1)
        return;
    const DeviceModel watch = currentWatch();
    // Any other tag, in practice the update alert, opens the stored AppleUrl on its second button.
    switch (alertView.tag()) {
    case kFindAlertTag:
        send(ServiceActions::sendDeviceCommand(issue(watch.DeviceID), ServiceActions::DeviceCommand::Find),
             HomePoll::kFindTag);
        break;
    case kAssociationAlertTag:
        if (answered) {
            settings().set("editWatch", RelationStep::kAnswerRequest);
            // The container's relation screen answers the request the post carries.
            core::NotificationCenter::shared().post("showEditHeadAndName", *answered);
        }
        break;
    default:
        device::UrlOpener::shared().openURL(setting("AppleUrl"));
        break;
    }
}

// The button shows the picture of the type it would switch to.
void CenterViewController::mapType() {
    if (mapType_ == 1) {
        mapView_->setMapType(map::MapType::standard);
        mapType_ = 0;
        mapTypeBtn_->setImage(gfx::Image::named("satellite_maps"));
    } else {
        mapView_->setMapType(map::MapType::satellite);
        mapType_ = 1;
        mapTypeBtn_->setImage(gfx::Image::named("planar_map"));
    }
}

void CenterViewController::zoomIn() {
    const map::CoordinateSpan span = mapView_->span();
    // Spans wider than 60 degrees block both zoom buttons. For example, zooming out from 40 gives
    // 80, after which neither zoom in nor zoom out changes the map.
    if (span.latitudeDelta > 60 || span.longitudeDelta > 60)
        return;
    theSpan_ = {span.latitudeDelta / 2, span.longitudeDelta / 2};
    mapView_->setRegion({mapView_->centerCoordinate(), theSpan_});
    // A zoom in also asks for the device settings, but only when NODeviceID names a held watch.
    if (namesHeldWatch())
        getDevieSet();
}

void CenterViewController::zoomOut() {
    const map::CoordinateSpan span = mapView_->span();
    if (span.latitudeDelta > 60 || span.longitudeDelta > 60)
        return;
    theSpan_ = {span.latitudeDelta * 2, span.longitudeDelta * 2};
    mapView_->setRegion({mapView_->centerCoordinate(), theSpan_});
}

// The map is recentred on the watch's last position with the watch span, and the pins are replaced
// by one at that position.
void CenterViewController::showWatch() {
    theSpan_ = {kWatchSpan, kWatchSpan};
    const device::Coordinate car = locationCar();
    mapView_->setRegion({car, theSpan_});
    mapView_->removeAnnotations(mapView_->annotations());
    mapView_->addAnnotation(std::make_shared<map::PointAnnotation>(car));
}

void CenterViewController::showPhone() {
    // Outside the box, or before the first fix, the phone's position is unknown: the map stays.
    if (myLocation_ != device::Coordinate{}) {
        theSpan_ = {kWatchSpan, kWatchSpan};
        mapView_->setRegion({myLocation_, theSpan_});
    }
    // Location updates stop after each fix, so they are started again here; without a location
    // manager only the user location is shown.
    if (locationManager_)
        locationManager_->startUpdatingLocation();
    mapView_->setShowsUserLocation(true);
}
