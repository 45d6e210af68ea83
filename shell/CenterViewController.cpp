#include "shell/CenterViewController.h"

#include "account/WatchListImport.h"
#include "account/WatchRecords.h"

#include "location/AddressText.h"
#include "location/MylocationAnnotationView.h"
#include "location/WatchAnnotationView.h"
#include "platform/core/Configuration.h"
#include "platform/core/Dates.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/device/LocationManager.h"
#include "platform/device/UrlOpener.h"
#include "platform/gfx/Image.h"
#include "platform/map/MapFrame.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/UserLocation.h"
#include "platform/net/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/BadgeView.h"
#include "platform/ui/kit/Toast.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/WatchCapabilities.h"
#include "store/DataManager.h"
#include "widgets/PulseSpinnerView.h"

#include <charconv>
#include <cmath>

namespace {

using nlohmann::json;

constexpr double kToastSeconds = 3.0;
constexpr double kUnboundToastSeconds = 2.0;
constexpr double kToastOffset = 50;
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

core::UserSettings& settings() { return core::UserSettings::shared(); }
std::string setting(const std::string& key) { return settings().string(key).value_or(""); }
void post(const std::string& name, std::any object = {}) {
    core::NotificationCenter::shared().post(name, std::move(object));
}


// A coordinate text read as a number; an empty or unreadable text gives 0.
double degrees(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc{} && std::isfinite(value) ? value : 0;
}

long long integerOf(const std::optional<std::string>& text) { return core::leadingInteger(text.value_or("")); }

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::string part(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : std::string{};
}

std::optional<std::string> textOf(const json& object, const char* key) { return net::jsonText(object, key); }

std::shared_ptr<ui::Button> makeButton(const std::string& image, ui::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(gfx::Image::named(image));
    return button;
}

} // namespace


CenterViewController::CenterViewController() = default;

CenterViewController::~CenterViewController() {
    threadExit();
    if (pollThread_ && pollThread_->id() == std::this_thread::get_id()) {
        // The poll released the screen: its thread cannot join itself, so the main thread does.
        std::shared_ptr<core::Thread> thread(std::move(pollThread_));
        core::DispatchQueue::main().async([thread] {});
    }
}

std::shared_ptr<CenterViewController> CenterViewController::self() {
    return std::static_pointer_cast<CenterViewController>(shared_from_this());
}

std::shared_ptr<WebServiceProtocol> CenterViewController::delegateSelf() {
    if (core::RunLoop::isMainThread())
        return std::shared_ptr<WebServiceProtocol>(shared_from_this(), static_cast<WebServiceProtocol*>(this));
    // A poll request ends on the poll thread; the screen it keeps alive is let go on the main thread,
    // where views and controllers end.
    return std::shared_ptr<WebServiceProtocol>(static_cast<WebServiceProtocol*>(this),
                                               [keep = self()](WebServiceProtocol*) mutable { releaseOnMain(std::move(keep)); });
}

void CenterViewController::releaseOnMain(std::shared_ptr<CenterViewController>&& screen) {
    if (screen && !core::RunLoop::isMainThread())
        core::DispatchQueue::main().async([screen = std::move(screen)] {});
}

void CenterViewController::send(const ServiceRequest& request, std::int64_t tag) { request.send(delegateSelf(), tag); }

void CenterViewController::onMain(std::function<void()> work) {
    if (core::RunLoop::isMainThread()) {
        work();
        return;
    }
    core::DispatchQueue::main().async([keep = self(), work = std::move(work)] { work(); });
}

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
    addressLabel_ = std::make_shared<ui::Label>(ui::Rect{112, 30, 200, 39});
    addressLabel_->setFont(ui::Font::systemFont(11));
    addressLabel_->setNumberOfLines(3);
    top->addSubview(addressLabel_);

    auto rightColumn = [&](const std::string& image, double y) { return makeButton(image, {272, y, 40, 40}); };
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
    second_label_ = std::make_shared<ui::Label>(ui::Rect{135, 20, 50, 20});
    second_label_->setTextAlignment(ui::TextAlignment::Center);
    bottom->addSubview(second_label_);
    // Captions a little wider than their buttons, centred under them, so that "School guardian" fits.
    weilliao_Label_ = std::make_shared<ui::Label>(ui::Rect{57, 60, 80, 16});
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
    second_ = 60;
    isGPS_ = true;
    WatchCapabilities::setIsK4Watch(false);
    mapType_ = 0;
    addressLabel_->setText(core::localized("get_location_b"));
    settings().set("addSuccess", "0");

    const std::vector<std::string> version = split(core::Configuration::current().appVersion, '.');
    ver_ = static_cast<int>(core::leadingInteger(part(version, 0)) * 10000 +
                            core::leadingInteger(part(version, 1)) * 100 + core::leadingInteger(part(version, 2)));
    send(ServiceActions::checkAppVersion(), 100);

    DataManager& store = DataManager::shareInstance();
    const auto watches = store.isSelect(settings().string("binnumber"));
    if (watches.empty()) {
        post("poptoroot", self());
    } else {
        std::lock_guard lock(mutex_);
        deviceModel_ = watches.front();
    }
    const auto positions = store.isSelectLocationTable(deviceModel_.DeviceID);
    if (positions.empty()) {
        post("poptoroot", self());
    } else {
        std::lock_guard lock(mutex_);
        locationModel_ = positions.front();
    }
    mapView_->setDelegate(std::static_pointer_cast<map::MapViewDelegate>(self()));
    nameLabel_->setText(nameText(deviceModel_));
    showWatchHead(deviceModel_);
    mapView_->setShowsScale(true);
    getLocation();
    FirstLocation();

    const auto cache = store.isSelectLocationCacheWithDeviceID(deviceModel_.DeviceID);
    {
        std::lock_guard lock(mutex_);
        locationcacheArray_ = cache;
        if (!cache.empty()) {
            locationcache_ = cache.front();
            locationcache_lately_ = cache.back();
        }
    }
    if (cache.empty())
        post("poptoroot", self());

    auto& center = core::NotificationCenter::shared();
    const std::weak_ptr<CenterViewController> weak = self();
    center.addObserver(weak, "changeHeadImage", [weak](const core::Notification&) {
        if (auto screen = weak.lock()) {
            screen->ChangeHead();
            releaseOnMain(std::move(screen));
        }
    });
    center.addObserver(weak, "refreshBook", [weak](const core::Notification&) {
        if (auto screen = weak.lock()) {
            screen->getContant();
            releaseOnMain(std::move(screen));
        }
    });
    center.addObserver(weak, "threadExit", [weak](const core::Notification&) {
        if (auto screen = weak.lock()) {
            screen->threadExit();
            releaseOnMain(std::move(screen));
        }
    });
    newThread();
    setEdgesForExtendedLayout(ui::RectEdgeNone);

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

        second_label_->setText("");
        shouhu_label_->setText(core::localized("school_defend"));
        weilliao_Label_->setText(core::localized("chat"));
        DeviceModel watch;
        {
            std::lock_guard lock(mutex_);
            watch = deviceModel_;
        }
        applyCapabilities(watch, true);
        std::lock_guard lock(mutex_);
        deviceModel_.CurrentFirmware = watch.CurrentFirmware;
        if (locationCar_old_ == device::Coordinate{})
            locationCar_old_ = kDefaultPoint;
    }
}

void CenterViewController::applyCapabilities(DeviceModel& watch, bool replaceEmptyFirmware) {
    if (replaceEmptyFirmware && watch.CurrentFirmware.value_or("").empty())
        watch.CurrentFirmware = WatchCapabilities::kDefaultFirmware;
    const bool gps = !WatchCapabilities::firmwareContainsAny(watch, WatchCapabilities::noSatelliteTags());
    const bool k4 = WatchCapabilities::computeIsK4Watch(watch);
    {
        std::lock_guard lock(mutex_);
        isGPS_ = gps;
    }
    WatchCapabilities::setIsK4Watch(k4);
    onMain([this, k4] {
        for (ui::View* view : std::initializer_list<ui::View*>{weilliao_Label_.get(), shouhu_label_.get(),
                                                                shouhuBtn_.get(), audioBtn_.get(), cirbgImage_.get()})
            view->setHidden(k4);
    });
}

std::string CenterViewController::nameText(const DeviceModel& watch) const {
    const std::string name = watch.BabyName.value_or("");
    return name.empty() ? std::string("Quorvane") : name;
}

void CenterViewController::showWatchHead(const DeviceModel& watch) {
    // The picture comes from the file server; until it does, or when it cannot, the placeholder stands.
    const gfx::ImagePtr placeholder = gfx::Image::named("user_head_normal");
    const std::string photo = watch.Photo.value_or("");
    if (photo.empty()) {
        ui::cancelImageLoad(*headView_);
        headView_->setImage(placeholder);
    } else {
        ui::setImageWithUrl(headView_, IFile::imageUrl(photo), placeholder);
    }
}

void CenterViewController::ChangeHead() {
    auto watches = DataManager::shareInstance().isSelect(settings().string("binnumber"));
    if (watches.empty())
        return; // no current watch: the screen keeps what it shows
    DeviceModel watch = watches.front();
    {
        std::lock_guard lock(mutex_);
        deviceModel_ = watch;
    }
    applyCapabilities(watch, false);
    onMain([this, watch] {
        showWatchHead(watch);
        nameLabel_->setText(nameText(watch));
        getLocation();
    });
}

device::Coordinate CenterViewController::locationCar() const {
    std::lock_guard lock(mutex_);
    return locationCar_;
}

std::optional<std::thread::id> CenterViewController::pollThreadId() const {
    if (!pollThread_)
        return std::nullopt;
    return pollThread_->id();
}

std::string CenterViewController::timeText(const LocationModel& position) const {
    const std::string deviceTime = position.DeviceTime.value_or("");
    if (deviceTime.empty())
        return {};
    const std::string serverDay = position.ServerTime.value_or("").substr(0, 10);
    const std::string today = core::formatDate(core::wallNow(), "yyyy/MM/dd");
    const auto parsed = core::parseDate(deviceTime, "yyyy/MM/dd HH:mm:ss");
    if (!parsed)
        return {};
    if (serverDay == today)
        return core::formatDate(*parsed, "HH:mm");
    if (settings().integer("currentLanguage_phone") == 1) {
        const long long month = core::leadingInteger(core::formatDate(*parsed, "M"));
        return core::formatDate(*parsed, "d") + " " + kMonthNames[(month + 11) % 12] + "," +
               core::formatDate(*parsed, "yyyy HH:mm");
    }
    return core::formatDate(*parsed, "yyyy") + "年" + core::formatDate(*parsed, "M") + "月" +
           core::formatDate(*parsed, "d") + "日 " + core::formatDate(*parsed, "HH:mm");
}

DeviceModel CenterViewController::currentWatch() const {
    std::lock_guard lock(mutex_);
    return deviceModel_;
}

std::string CenterViewController::typeIconFor(long long locationType, const DeviceModel& watch) const {
    if (locationType == 1)
        return "gps_icon";
    if (locationType == 3)
        return "WIFI_icon";
    std::lock_guard lock(mutex_);
    return watch.DeviceType.value_or("") == "1" && !isGPS_ ? "gps_icon" : "lbs_icon";
}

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
    stopLocateLock();
    mapView_->removeAnnotations(mapView_->annotations());
    DeviceModel watch;
    {
        std::lock_guard lock(mutex_);
        watch = deviceModel_;
    }
    const auto positions = DataManager::shareInstance().isSelectLocationTable(watch.DeviceID);
    LocationModel position;
    {
        std::lock_guard lock(mutex_);
        if (!positions.empty())
            locationModel_ = positions.front();
        if (locationModel_)
            position = *locationModel_;
        locationCar_ = {degrees(position.Latitude), degrees(position.Longitude)};
    }
    const std::string time = timeText(position);
    device::Coordinate car = {degrees(position.Latitude), degrees(position.Longitude)};
    {
        std::lock_guard lock(mutex_);
        severTimer_ = time;
        // A latitude beyond the pole cannot be centred on; the screen falls back to the default point.
        if (std::fabs(car.latitude) > 90 || std::fabs(car.longitude) > 180) {
            locationCar_old_ = kDefaultPoint;
            locationCar_ = car = {};
        }
    }
    if (car.latitude != 0 && car.longitude != 0) {
        theSpan_ = {kWatchSpan, kWatchSpan};
        mapView_->setRegion({car, theSpan_});
        mapView_->addAnnotation(std::make_shared<map::PointAnnotation>(car));
    }
    const long long electricity = integerOf(position.Electricity);
    const char* battery = electricity < 0 || electricity > 100 ? "bat_255"
                          : electricity <= 25                  ? "bat_0"
                          : electricity <= 50                  ? "bat_1"
                          : electricity <= 75                  ? "bat_2"
                                                               : "bat_3";
    batImage_->setImage(gfx::Image::named(battery));
    const long long locationType = integerOf(position.LocationType);
    if (locationType >= 1 && locationType <= 3) {
        typeImage_->setImage(gfx::Image::named(typeIconFor(locationType, watch)));
    } else {
        addressLabel_->setText(time + " " + core::localized("Temporarily_no_data") + "...");
        std::lock_guard lock(mutex_);
        address_str_ = core::localized("Temporarily_no_data") + "...";
    }
    nameLabel_->setText(nameText(watch));

    std::vector<LocationCache> cache;
    {
        std::lock_guard lock(mutex_);
        cache = locationcacheArray_;
    }
    for (const LocationCache& row : cache) {
        if (row.LatitudeCache == position.Latitude && row.LongitudeCache == position.Longitude) {
            {
                std::lock_guard lock(mutex_);
                locationCar_ = {degrees(row.LatitudeCache), degrees(row.LongitudeCache)};
            }
            addressLabel_->setText(time + "  " + row.LocationAddress.value_or(""));
            return;
        }
    }
    if (!position.Latitude.value_or("").empty() && !position.Longitude.value_or("").empty())
        send(ServiceActions::getAddress(position.Latitude, position.Longitude), 1112);
}

bool CenterViewController::isLocationOutOfChina(const device::Coordinate& coordinate) {
    return !map::usesShiftedMapFrame(coordinate);
}

device::Coordinate CenterViewController::offsetPhoneCoordinate(const device::Coordinate& coordinate) {
    if (isLocationOutOfChina(coordinate))
        return {};
    return map::mapFrameCoordinate(coordinate);
}

void CenterViewController::locationManagerDidUpdateToLocationFromLocation(device::LocationManager& manager,
                                                                          const device::Location& newLocation,
                                                                          const std::optional<device::Location>&) {
    if (locationCar() == device::Coordinate{})
        theSpan_ = {kWatchSpan, kWatchSpan};
    myLocation_ = offsetPhoneCoordinate(newLocation.coordinate);
    settings().set("myLa", myLocation_.latitude);
    settings().set("myLo", myLocation_.longitude);
    manager.stopUpdatingLocation();
}

void CenterViewController::mapViewDidUpdateUserLocation(map::MapView& mapView, map::UserLocation&) {
    if (myLocation_ == myLocation_old_)
        return;
    myLocation_old_ = myLocation_;
    mapView.setUserTrackingMode(map::UserTrackingMode::follow, true);
    mapView.setRegion(map::CoordinateRegion::withDistance(myLocation_, kPhoneRegionMetres, kPhoneRegionMetres), true);
}

std::shared_ptr<map::AnnotationView>
CenterViewController::mapViewViewForAnnotation(map::MapView& mapView, const std::shared_ptr<map::Annotation>& annotation) {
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

void CenterViewController::newThread() {
    if (pollThread_)
        return; // one poll per screen
    const std::weak_ptr<CenterViewController> weak = self();
    pollThread_ = std::make_unique<core::Thread>("poll", [this, weak] {
        pollLoop_ = core::RunLoop::currentShared();
        // The timer holds the screen weakly: a screen that is gone stops its own poll.
        timer_ = core::Timer::scheduledTimer(kPollSeconds, true, [weak](core::Timer& timer) {
            if (auto screen = weak.lock()) {
                screen->ChangeNotifitication();
                releaseOnMain(std::move(screen));
            } else
                timer.invalidate();
        });
    });
}

bool CenterViewController::isPolling() const { return timer_ && timer_->isValid(); }

void CenterViewController::threadExit() {
    if (!pollLoop_ || !timer_)
        return;
    // The timer belongs to the polling thread's loop, so it is stopped there.
    pollLoop_->post([timer = timer_] { timer->invalidate(); });
}

void CenterViewController::ChangeNotifitication() {
    std::optional<std::pair<std::string, std::string>> fallbackLine;
    std::optional<std::string> fallbackIcon;
    {
        std::lock_guard lock(mutex_);
        DataManager& store = DataManager::shareInstance();
        if (locationCar_.latitude != 0 && locationCar_.longitude != 0) {
            if (locationcacheArray_.size() >= kAddressCacheLimit) {
                store.deleteLocationCacheWithDeviceCacheID(locationcache_->ServerTimeCache);
            } else if (locationCar_ != locationCar_old_ && locationModel_) {
                locationCar_old_ = locationCar_;
                store.addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
                    deviceModel_.DeviceID, locationModel_->Latitude, locationModel_->Longitude, address_str_,
                    locationModel_->LocationType, locationModel_->ServerTime);
            }
        }
        if (locationCar_ == device::Coordinate{}) {
            const auto& first = locationcache_;
            if (first && first->LatitudeCache == "0" && first->LongitudeCache == "0") {
                locationCar_ = kDefaultPoint;
            } else if (!first || first->LatitudeCache.value_or("").empty() ||
                       first->LongitudeCache.value_or("").empty()) {
                locationCar_ = kDefaultPoint;
            } else {
                const LocationCache& last = *locationcache_lately_;
                if (degrees(last.LatitudeCache) == 0 || degrees(last.LongitudeCache) == 0) {
                    locationCar_ = kDefaultPoint;
                } else {
                    locationCar_ = {degrees(last.LatitudeCache), degrees(last.LongitudeCache)};
                    if (!locationModel_)
                        locationModel_ = LocationModel{};
                    locationModel_->LocationType = last.LocationCacheType;
                    locationModel_->ServerTime = last.ServerTimeCache;
                }
                fallbackLine = {last.ServerTimeCache.value_or(""), last.LocationAddress.value_or("")};
                if (locationModel_ && integerOf(locationModel_->LocationType) == 2)
                    fallbackIcon = deviceModel_.DeviceType.value_or("") == "1" && !isGPS_ ? "gps_icon" : "lbs_icon";
            }
        }
    }
    if (fallbackLine || fallbackIcon) {
        onMain([this, fallbackLine, fallbackIcon] {
            if (fallbackLine)
                addressLabel_->setText(fallbackLine->first + "  " + fallbackLine->second);
            if (fallbackIcon)
                typeImage_->setImage(gfx::Image::named(*fallbackIcon));
        });
    }
    send(ServiceActions::getNotification(), 0);
}

void CenterViewController::showFailure(const json& reply) {
    const std::string message = textOf(reply, "Message").value_or("");
    onMain([message] { ui::kit::Toast::show(message, kToastSeconds, kToastOffset); });
}

void CenterViewController::WebServiceGetCompleted(WebService& request) {
    const std::string text = request.soapResults().value_or("");
    if (text.empty())
        return;
    const auto reply = net::parseJsonObject(text);
    if (!reply)
        return;
    const long long code = net::jsonInteger(*reply, "Code");
    const std::int64_t tag = request.tag();
    if (code == 0) {
        if (tag == 1112) {
            std::string time;
            {
                std::lock_guard lock(mutex_);
                time = severTimer_;
                address_str_ = time;
            }
            onMain([this, time] { addressLabel_->setText(time); });
            return;
        }
        showFailure(*reply);
        threadExit();
        post("poptoroot", self());
        return;
    }
    if (code != 1) {
        if (tag != 1112)
            showFailure(*reply);
        return;
    }
    switch (tag) {
    case 0: handlePollReply(*reply); break;
    case 1: handleProfileReply(*reply); break;
    case 2: handleSettingsReply(*reply); break;
    case 3: handleContactsReply(*reply); break;
    case 100: handleVersionReply(*reply); break;
    case 102: handleReimportReply(*reply); break;
    case 1111: handleLocateReply(); break;
    case 1112: handleAddressReply(*reply); break;
    default: break;
    }
}

void CenterViewController::showVoiceBadge(long long voice) {
    const bool numbered = [this] {
        std::lock_guard lock(mutex_);
        return deviceModel_.DeviceType.value_or("") == "1";
    }();
    onMain([this, voice, numbered] {
        if (bageView_)
            bageView_->removeFromSuperview();
        bageView_.reset();
        if (voice < 1)
            return;
        auto badge = std::make_shared<ui::kit::BadgeView>(numbered ? std::to_string(voice) : std::string{});
        badge->placeAtTopRightOf(*audioBtn_);
        audioBtn_->addSubview(badge);
        bageView_ = badge;
    });
}

void CenterViewController::handlePollReply(const json& reply) {
    const long long badge = net::jsonInteger(reply, "New");
    onMain([badge] { ui::Application::shared().setApplicationIconBadgeNumber(badge); });
    std::string deviceId;
    {
        std::lock_guard lock(mutex_);
        deviceId = deviceModel_.DeviceID.value_or("");
    }
    const auto listOf = [&reply](const char* key) {
        const auto found = reply.find(key);
        return found != reply.end() && found->is_array() ? *found : json::array();
    };
    for (const json& entry : listOf("NewList")) {
        if (!entry.is_object() || textOf(entry, "DeviceID").value_or("") != deviceId)
            continue;
        const long long voice = net::jsonInteger(entry, "Voice");
        const long long message = net::jsonInteger(entry, "Message");
        const long long sms = net::jsonInteger(entry, "SMS");
        if (voice >= 1)
            post("refreshIIIIII", self());
        showVoiceBadge(voice);
        if (message >= 1) {
            post("refreshMessage", message);
            onMain([this] { cirCleImage_->setHidden(false); });
        }
        if (sms >= 1)
            post("refreshSMS", sms);
        if (message < 1 && sms < 1)
            onMain([this] { cirCleImage_->setHidden(true); });
        if (net::jsonInteger(entry, "Photo") >= 1)
            post("refreshPhoto", self());
    }
    for (const json& state : listOf("DeviceState")) {
        if (state.is_object() && textOf(state, "DeviceID").value_or("") == deviceId)
            storePosition(state);
    }
    for (const json& entry : listOf("Notification")) {
        if (entry.is_object())
            handleNotificationEntry(entry);
    }
}

void CenterViewController::storePosition(const json& state) {
    DeviceModel watch;
    {
        std::lock_guard lock(mutex_);
        watch = deviceModel_;
    }
    LocationModel row;
    row.Device = watch.DeviceID;
    row.Altitude = textOf(state, "Altitude");
    row.Course = textOf(state, "Course");
    row.LocationType = textOf(state, "LocationType");
    row.CreateTime = textOf(state, "DeviceTime");
    row.Electricity = textOf(state, "Electricity");
    row.GSM = textOf(state, "GSM");
    row.Step = textOf(state, "Step");
    row.Health = textOf(state, "Health");
    row.Latitude = textOf(state, "Latitude");
    row.Longitude = textOf(state, "Longitude");
    row.Online = textOf(state, "Online");
    row.SatelliteNumber = textOf(state, "SatelliteNumber");
    row.ServerTime = textOf(state, "ServerTime");
    row.Speed = textOf(state, "Speed");
    row.DeviceTime = textOf(state, "DeviceTime");
    // One serial queue of its own per position; it waits for the main thread, never the reverse.
    auto queue = std::make_shared<core::DispatchQueue>("name");
    queue->async([screen = self(), row, queue]() mutable {
        DataManager& store = DataManager::shareInstance();
        store.deleteLocationWithDeviceID(row.Device);
        store.addLocationDeviceID(row);
        core::DispatchQueue::main().sync([&screen] { screen->getLocation(); });
        // The queue's own thread cannot join itself: the main thread lets it go.
        core::DispatchQueue::main().async([queue = std::move(queue), screen = std::move(screen)] {});
    });
}

void CenterViewController::handleNotificationEntry(const json& entry) {
    const long long type = net::jsonInteger(entry, "Type");
    const std::string deviceId = textOf(entry, "DeviceID").value_or("");
    switch (type) {
    case 230:
        settings().set("NODeviceID", deviceId);
        getBabyList();
        break;
    case 231:
        settings().set("NODeviceID", deviceId);
        getDevieSet();
        break;
    case 232:
        settings().set("NODeviceID", deviceId);
        if (settings().integer("addSuccess") == 1)
            settings().set("addSuccess", "0");
        else
            getContant();
        break;
    case 2: {
        if (settings().integer("Type2") != 1)
            break;
        const std::vector<std::string> content = split(textOf(entry, "Content").value_or(""), ',');
        const std::string message = textOf(entry, "Message").value_or("");
        onMain([this, message] {
            auto alert = std::make_shared<ui::AlertView>(
                core::localized("prompt"), message, std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                core::localized("cancel"), std::vector<std::string>{core::localized("OK")});
            alert->setTag(102);
            alert->show();
        });
        settings().set("NODeviceID", deviceId);
        settings().set("NOUseID", part(content, 0));
        ContactModel pending;
        pending.BindNumber = settings().string("binnumber");
        pending.DeviceContactId = "100000000";
        pending.Relationship = part(content, 1);
        pending.Photo = "8";
        pending.PhoneNumber = core::localized("to_agree_with_associated_equipment");
        DataManager::shareInstance().addContactTable(pending);
        settings().set("addSuccess", "1");
        break;
    }
    case 9:
        if (settings().integer("Type9") != 1)
            break;
        onMain([] { ui::kit::Toast::show(core::localized("administrator_lift_device"), kUnboundToastSeconds, kToastOffset); });
        settings().set("binnumber", "");
        settings().set("QVloginScaleKey", "0");
        post("poptoroot", self());
        break;
    case 3:
        if (settings().integer("Type3") != 1)
            break;
        settings().set("selectDeviceID", deviceId);
        send(ServiceActions::getDeviceList(), 102);
        break;
    default:
        break;
    }
}

void CenterViewController::handleProfileReply(const json& reply) {
    static constexpr const char* kColumns[] = {
        "BabyName", "BindNumber", "DeviceType", "Birthday", "CreateTime", "CurrentFirmware", "SetVersionNO",
        "ContactVersionNO", "OperatorType", "SmsNumber", "SmsBalanceKey", "SmsFlowKey", "DeviceID", "UserId",
        "DeviceModelID", "Firmware", "Gender", "Grade", "HireExpireDate", "HomeAddress", "HomeLat", "HomeLng",
        "IsGuard", "Password", "PhoneCornet", "PhoneNumber", "Photo", "SchoolAddress", "SchoolLat", "SchoolLng",
        "SerialNumber", "UpdateTime", "LatestTime"};
    const auto deviceId = settings().string("NODeviceID");
    for (const char* column : kColumns)
        DataManager::shareInstance().updataSQLAndTypeAndValueAndDevice("favourite_info", column, textOf(reply, column), deviceId);
    post("changeHeadImage", self());
}

void CenterViewController::handleSettingsReply(const json& reply) {
    DataManager& store = DataManager::shareInstance();
    const auto watches = store.isSelectFaWithDevice(settings().string("NODeviceID"));
    if (watches.empty())
        return;
    const auto bind = watches.front().BindNumber;
    const auto set = [&](const char* column, const std::optional<std::string>& value) {
        store.updataSQLAndTypeAndValueAndBindle("device_set", column, value, bind);
    };
    static constexpr const char* kFlags[] = {"WatchInformationShock", "WatchInformationSound", "WatchCallVibrate",
                                             "WatchCallVoice", "WatchOffAlarm", "RefusedStrangerCalls",
                                             "TimeSwitchMachine", "ClassDisable", "ExtendEmergencyPower",
                                             "BodyFeelingAnswer", "ReportCallsPosition", "AutoAnswer"};
    const auto flags = split(textOf(reply, "SetInfo").value_or(""), '-');
    for (int i = 11; i >= 0; --i)
        set(kFlags[i], part(flags, static_cast<std::size_t>(i)));
    const auto morning = split(textOf(reply, "ClassDisabled1").value_or(""), '-');
    const auto afternoon = split(textOf(reply, "ClassDisabled2").value_or(""), '-');
    set("ClassDisabled1", part(morning, 0));
    set("ClassDisabled2", part(morning, 1));
    set("ClassDisabled3", part(afternoon, 0));
    set("ClassDisabled4", part(afternoon, 1));
    for (const char* key : {"WeekDisabled", "TimerOpen", "TimerClose", "BrightScreen", "WeekAlarm1", "WeekAlarm2",
                            "WeekAlarm3", "Alarm1", "Alarm2", "Alarm3", "LocationMode", "LocationTime",
                            "FlowerNumber", "StepCalculate", "SleepCalculate", "HrCalculate", "SosMsgswitch"})
        set(key, textOf(reply, key));
    set("TimeZone", std::string{});
    set("Language", std::string{});
}

void CenterViewController::handleContactsReply(const json& reply) {
    DataManager& store = DataManager::shareInstance();
    const auto watches = store.isSelectFaWithDevice(settings().string("NODeviceID"));
    if (watches.empty())
        return;
    const auto bind = watches.front().BindNumber;
    store.removeContactTable(bind);
    const auto contacts = reply.find("ContactArr");
    if (contacts == reply.end() || !contacts->is_array())
        return;
    for (const json& item : *contacts) {
        if (item.is_object())
            store.addContactTable(contactRecord(bind, item));
    }
}

void CenterViewController::handleReimportReply(const json& reply) {
    const auto watch = WatchListImport::reimportSelectedDevice(DataManager::shareInstance(), reply,
                                                               settings().string("selectDeviceID").value_or(""));
    if (!watch)
        return;
    {
        std::lock_guard lock(mutex_);
        deviceModel_ = *watch;
    }
    post("changeHeadImage", self());
}

void CenterViewController::handleAddressReply(const json& reply) {
    const std::string address = formatAddressText(reply);
    std::string time;
    {
        std::lock_guard lock(mutex_);
        address_str_ = address;
        time = severTimer_;
    }
    onMain([this, line = time + "  " + address] { addressLabel_->setText(line); });
}

void CenterViewController::handleVersionReply(const json& reply) {
    settings().set("AppleUrl", textOf(reply, "AppleUrl"));
    if (ver_ >= net::jsonInteger(reply, "AppleVersion"))
        return;
    onMain([this] {
        auto alert = std::make_shared<ui::AlertView>(
            core::localized("have_new_versions"), core::localized("have_new_versions"),
            std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt,
            std::vector<std::string>{core::localized("update_latter"), core::localized("update_now")});
        alert->setTag(0);
        alert->show();
    });
}

void CenterViewController::handleLocateReply() {
    auto spinner = std::make_shared<PulseSpinnerView>();
    spinner->setCenter(locationBtn_->superview()->convertPointToView(locationBtn_->center(), view().get()));
    spinner->startAnimating();
    view()->addSubview(spinner);
    doubleBounceTimer_ = core::Timer::scheduledTimer(5.0, false, [spinner](core::Timer&) { spinner->stopAnimating(); });
}

void CenterViewController::FirstLocation() { send(ServiceActions::refreshDeviceState(currentWatch().DeviceID), 0); }
void CenterViewController::getBabyList() { send(ServiceActions::getDeviceDetail(settings().string("NODeviceID")), 1); }
void CenterViewController::getDevieSet() { send(ServiceActions::getDeviceSet(settings().string("NODeviceID")), 2); }
void CenterViewController::getContant() { send(ServiceActions::getDeviceContact(settings().string("NODeviceID")), 3); }

void CenterViewController::showLeftAction() {
    settings().set("showLeft", "0");
    post("showLeft", self());
}

void CenterViewController::showTelPhone() {
    const DeviceModel watch = currentWatch();
    const bool k4 = watch.DeviceType.value_or("") == "2";
    auto sheet = std::make_shared<ui::kit::ActionSheet>(
        core::localized("call"), std::static_pointer_cast<ui::kit::ActionSheetDelegate>(self()),
        core::localized("cancel"), std::nullopt,
        std::vector<std::string>{core::localized(k4 ? "watch_no_k4" : "watch_no"),
                                 core::localized(k4 ? "watch_short_phone_k4" : "watch_short_phone")});
    sheet->setTag(5);
    sheet->showInView(view());
}

void CenterViewController::didClickOnButtonIndex(ui::kit::ActionSheet&, int buttonIndex) {
    const DeviceModel watch = currentWatch();
    const bool k4 = watch.DeviceType.value_or("") == "2";
    if (buttonIndex == 0) {
        if (!watch.PhoneNumber.value_or("").empty()) {
            settings().set("telType", "0");
            post("showTelPhone", self());
        } else {
            ui::kit::Toast::show(core::localized(k4 ? "edit_watch_no_first_k4" : "edit_watch_no_first"), kToastSeconds,
                                 kToastOffset);
        }
    } else if (buttonIndex == 1) {
        if (!watch.PhoneCornet.value_or("").empty()) {
            settings().set("telType", "1");
            post("showTelPhone", self());
        } else {
            ui::kit::Toast::show(core::localized(k4 ? "edit_watch_cornet_first_k4" : "edit_watch_cornet_first"),
                                 kToastSeconds, kToastOffset);
        }
    }
}

void CenterViewController::showAudioView() {
    if (currentWatch().DeviceType.value_or("") == "2")
        return;
    if (bageView_)
        bageView_->removeFromSuperview();
    bageView_.reset();
    post("showAudio", self());
}

void CenterViewController::showSchoolView() {
    if (currentWatch().DeviceType.value_or("") != "2")
        post("showSchool", self());
}

void CenterViewController::showRecord() {
    cirCleImage_->setHidden(true);
    post("showMessageRecord", self());
}

void CenterViewController::showPhoto() { post("showPhotoView", self()); }

void CenterViewController::watchPhone() {
    second_ = 60;
    send(ServiceActions::refreshDeviceState(currentWatch().DeviceID), 1111);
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

void CenterViewController::changeSecondLabel() {
    const int n = second_;
    second_ = n - 1;
    if (n == 1) {
        second_label_->setText("");
    } else if (n == 2) {
        // The last second: a shown position the poll already cached gets its address back.
        std::lock_guard lock(mutex_);
        if (locationCar_ == locationCar_old_ && locationcache_)
            addressLabel_->setText(severTimer_ + "  " + locationcache_->LocationAddress.value_or(""));
    } else {
        second_label_->setText(std::to_string(second_));
    }
}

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
    alert->setTag(12);
    alert->show();
}

void CenterViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    if (buttonIndex != 1)
        return;
    const DeviceModel watch = currentWatch();
    switch (alertView.tag()) {
    case 12:
        send(ServiceActions::sendDeviceCommand(watch.DeviceID, ServiceActions::DeviceCommand::Find), 1200);
        break;
    case 102:
        settings().set("editWatch", 4);
        post("showEditHeadAndName", self());
        break;
    default:
        device::UrlOpener::shared().openURL(setting("AppleUrl"));
        break;
    }
}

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
    if (span.latitudeDelta > 60 || span.longitudeDelta > 60)
        return;
    theSpan_ = {span.latitudeDelta / 2, span.longitudeDelta / 2};
    mapView_->setRegion({mapView_->centerCoordinate(), theSpan_});
    // Until a poll entry or a push has named a watch, there is no watch to ask for.
    if (!setting("NODeviceID").empty())
        getDevieSet();
}

void CenterViewController::zoomOut() {
    const map::CoordinateSpan span = mapView_->span();
    if (span.latitudeDelta > 60 || span.longitudeDelta > 60)
        return;
    theSpan_ = {span.latitudeDelta * 2, span.longitudeDelta * 2};
    mapView_->setRegion({mapView_->centerCoordinate(), theSpan_});
}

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
    if (locationManager_)
        locationManager_->startUpdatingLocation();
    mapView_->setShowsUserLocation(true);
}
