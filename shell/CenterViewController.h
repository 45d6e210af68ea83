#pragma once

#include "platform/device/Coordinate.h"
#include "platform/device/LocationManagerDelegate.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/ActionSheet.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/LocationCache.h"
#include "store/LocationModel.h"

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace core {
class RunLoop;
class Thread;
class Timer;
} // namespace core
namespace device {
class LocationManager;
}
namespace map {
class MapView;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class PulseSpinnerView;
struct ServiceRequest;

// The home screen: the current watch on the map with its battery, fix kind, time and address, the
// phone's own position, the 5-second poll of the service and the screen's commands. The root
// container adds its view as the main view without making it a child screen.
//
// Threads: building, buttons, map and location callbacks run on the main thread. The poll runs on a
// thread of its own with its own run loop; its requests answer there, store writes stay there, and
// every view change it causes is handed to the main thread. The position fields shared by both
// are read and written under one lock.
class CenterViewController : public ui::ViewController,
                             public WebServiceProtocol,
                             public map::MapViewDelegate,
                             public device::LocationManagerDelegate,
                             public ui::AlertViewDelegate,
                             public ui::kit::ActionSheetDelegate {
public:
    static constexpr device::Coordinate kDefaultPoint{39.908692, 116.397477};
    static constexpr double kWatchSpan = 0.006;
    static constexpr double kPhoneRegionMetres = 600;
    static constexpr double kPollSeconds = 5.0;
    static constexpr std::size_t kAddressCacheLimit = 200;
    CenterViewController();
    ~CenterViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Observer of changeHeadImage: reloads the current watch (any thread; the view part runs on main).
    void ChangeHead();
    // Shows the current watch's stored position (main thread).
    void getLocation();
    // True outside the box in which the phone's coordinate shift applies.
    static bool isLocationOutOfChina(const device::Coordinate& coordinate);
    // The phone's coordinate moved into the map's frame; (0, 0) outside the box.
    static device::Coordinate offsetPhoneCoordinate(const device::Coordinate& coordinate);

    // The poll.
    void newThread();
    void ChangeNotifitication();
    // Observer of threadExit: stops the poll (from any thread).
    void threadExit();
    bool isPolling() const;

    // WebServiceProtocol: every reply of the screen's requests, by tag.
    void WebServiceGetCompleted(WebService& request) override;

    // Buttons.
    void showLeftAction();
    void showTelPhone();
    void showAudioView();
    void showSchoolView();
    void showRecord();
    void showPhoto();
    void watchPhone();
    void findWatch();
    void mapType();
    void zoomIn();
    void zoomOut();
    void showWatch();
    void showPhone();

    // Requests.
    void FirstLocation();
    void getBabyList();
    void getDevieSet();
    void getContant();
    void changeSecondLabel();
    void changeBtnUse();

    // map::MapViewDelegate
    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView, const std::shared_ptr<map::Annotation>& annotation) override;
    void mapViewDidUpdateUserLocation(map::MapView& mapView, map::UserLocation& userLocation) override;

    // device::LocationManagerDelegate
    void locationManagerDidUpdateToLocationFromLocation(device::LocationManager& manager,
                                                        const device::Location& newLocation,
                                                        const std::optional<device::Location>& oldLocation) override;

    // ui::AlertViewDelegate and the call sheet's delegate.
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int buttonIndex) override;

    // What the screen shows and holds, for the root container and for tests.
    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return second_label_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& batImage() const { return batImage_; }
    const std::shared_ptr<ui::ImageView>& typeImage() const { return typeImage_; }
    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::ImageView>& cirCleImage() const { return cirCleImage_; }
    const std::shared_ptr<ui::Button>& locationBtn() const { return locationBtn_; }
    const std::shared_ptr<ui::Button>& audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::Button>& shouhuBtn() const { return shouhuBtn_; }
    const std::shared_ptr<ui::Button>& mapTypeBtn() const { return mapTypeBtn_; }
    device::Coordinate locationCar() const;
    device::Coordinate myLocation() const { return myLocation_; }
    bool isGPS() const { return isGPS_; }
    int version() const { return ver_; }
    // The thread the poll runs on, once started.
    std::optional<std::thread::id> pollThreadId() const;

private:
    std::shared_ptr<CenterViewController> self();
    // A strong reference taken on another thread is let go on the main thread.
    static void releaseOnMain(std::shared_ptr<CenterViewController>&& screen);
    std::shared_ptr<WebServiceProtocol> delegateSelf();
    void send(const ServiceRequest& request, std::int64_t tag);
    // Runs the work on the main thread: at once when already there, else queued in order.
    void onMain(std::function<void()> work);
    void applyCapabilities(DeviceModel& watch, bool replaceEmptyFirmware);
    void showWatchHead(const DeviceModel& watch);
    std::string nameText(const DeviceModel& watch) const;
    std::string typeIconFor(long long locationType, const DeviceModel& watch) const;
    // A copy of the current watch, taken under the lock: the poll may replace it at any time.
    DeviceModel currentWatch() const;
    std::string timeText(const LocationModel& position) const;
    void stopLocateLock();
    void showFailure(const nlohmann::json& reply);

    void handlePollReply(const nlohmann::json& reply);
    void handleNotificationEntry(const nlohmann::json& entry);
    void storePosition(const nlohmann::json& state);
    void handleProfileReply(const nlohmann::json& reply);
    void handleSettingsReply(const nlohmann::json& reply);
    void handleContactsReply(const nlohmann::json& reply);
    void handleReimportReply(const nlohmann::json& reply);
    void handleAddressReply(const nlohmann::json& reply);
    void handleVersionReply(const nlohmann::json& reply);
    void handleLocateReply();
    void showVoiceBadge(long long voice);

    // Controls.
    std::shared_ptr<map::MapView> mapView_;
    std::shared_ptr<ui::ImageView> headView_, batImage_, typeImage_, cirbgImage_, cirCleImage_;
    std::shared_ptr<ui::Label> nameLabel_, addressLabel_, second_label_, weilliao_Label_, shouhu_label_;
    std::shared_ptr<ui::Button> locationBtn_, audioBtn_, shouhuBtn_, mapTypeBtn_, photo_btn_;
    std::shared_ptr<ui::View> bageView_;

    // Shared with the polling thread, under mutex_.
    mutable std::mutex mutex_;
    DeviceModel deviceModel_;
    std::optional<LocationModel> locationModel_;
    device::Coordinate locationCar_;
    device::Coordinate locationCar_old_;
    std::string address_str_;
    std::string severTimer_;
    std::vector<LocationCache> locationcacheArray_;
    std::optional<LocationCache> locationcache_, locationcache_lately_;
    bool isGPS_ = true;

    // Main thread only.
    device::Coordinate myLocation_;
    device::Coordinate myLocation_old_;
    map::CoordinateSpan theSpan_;
    int mapType_ = 0;
    int ver_ = 0;
    int second_ = 60;
    std::shared_ptr<core::Timer> refreshTimer_, secondTimer_, doubleBounceTimer_;
    std::shared_ptr<device::LocationManager> locationManager_;

    // The poll.
    std::unique_ptr<core::Thread> pollThread_;
    std::shared_ptr<core::RunLoop> pollLoop_;
    std::shared_ptr<core::Timer> timer_;
};
