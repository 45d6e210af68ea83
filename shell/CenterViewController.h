#pragma once

#include "platform/device/Coordinate.h"
#include "platform/device/LocationManagerDelegate.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/ActionSheet.h"
#include "screenkit/AssociationRequest.h"
#include "screenkit/SignInSession.h"
#include "service/NamedWatch.h"
#include "service/WebServiceProtocol.h"
#include "shell/HomeScreenView.h"
#include "store/DeviceModel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace core {
class Timer;
}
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
class HomePoll;
struct ServiceRequest;

// The home screen: the current watch on the map with its battery, fix kind, time and address, the
// phone's own position, and the screen's commands. The root container adds its view as the main view
// without making it a child screen. Its 5-second poll of the service, and the handling of every
// reply of its requests, is its HomePoll; the operations of the poll kept here only delegate to it,
// and the poll sees the screen only as its HomeScreenView.
//
// Thread: the main thread only: building, buttons, alerts, map and location callbacks, the replies
// of the requests it sends and its observers (a post on another thread reaches it on the main
// thread). The poll hands it every view change on the main queue.
// Ownership: the container owns it; a running request keeps it too. It owns its poll and the poll
// holds it weakly; its end stops and joins the poll's thread and queue.
class CenterViewController : public ui::ViewController,
                             public HomeScreenView,
                             public WebServiceProtocol,
                             public map::MapViewDelegate,
                             public device::LocationManagerDelegate,
                             public ui::AlertViewDelegate,
                             public ui::kit::ActionSheetDelegate,
                             private NamedWatch::Issuer {
public:
    static constexpr double kWatchSpan = 0.006;
    static constexpr double kPhoneRegionMetres = 600;
    // Alert and sheet tags.
    static constexpr int kUpdateAlertTag = 0;
    static constexpr int kCallSheetTag = 5;
    static constexpr int kFindAlertTag = 12;
    static constexpr int kAssociationAlertTag = 102;

    CenterViewController();
    ~CenterViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Observer of changeHeadImage (CurrentWatchChange): shows the current watch.
    void ChangeHead(const DeviceModel& watch);
    // Shows the current watch's stored position, read from the store.
    void getLocation();
    // True outside the box in which the phone's coordinate shift applies.
    static bool isLocationOutOfChina(const device::Coordinate& coordinate);
    // The phone's coordinate moved into the map's frame; (0, 0) outside the box.
    static device::Coordinate offsetPhoneCoordinate(const device::Coordinate& coordinate);

    // The poll (HomePoll).
    void newThread();
    void ChangeNotifitication();
    // Observer of threadExit, for a post that names this home screen's session or none: stops the poll.
    void threadExit();
    bool isPolling() const;
    // The thread the poll runs on, once started.
    std::optional<std::thread::id> pollThreadId() const;

    // WebServiceProtocol: the replies of the requests the screen sends, read by the poll's rules.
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
    // The watch's phone book (refreshBook names it).
    void getContant(const std::string& deviceId);
    void changeSecondLabel();
    void changeBtnUse();

    // HomeScreenView: the view changes the poll and the replies hand to the screen.
    void showStoredLocation(const std::optional<std::string>& deviceId,
                            const std::vector<LocationModel>& positions) override;
    void showAddressLine(const std::string& line) override;
    void showFixIcon(const std::string& imageName) override;
    void showVoiceBadge(long long voice, bool numbered) override;
    void showMessageDot(bool shown) override;
    void showAssociationAlert(const std::string& message, const std::string& deviceId,
                              const std::string& requesterId) override;
    void offerUpdate(long long latestVersion) override;
    void showLocateSpinner() override;

    // map::MapViewDelegate
    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView,
                             const std::shared_ptr<map::Annotation>& annotation) override;
    void mapViewDidUpdateUserLocation(map::MapView& mapView, map::UserLocation& userLocation) override;

    // device::LocationManagerDelegate
    void locationManagerDidUpdateToLocationFromLocation(
        device::LocationManager& manager, const device::Location& newLocation,
        const std::optional<device::Location>& oldLocation) override;

    // ui::AlertViewDelegate and the call sheet's delegate.
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int buttonIndex) override;

    // What the screen shows and holds, for the root container and for tests.
    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return second_label_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& chatCaption() const { return weilliao_Label_; }
    const std::shared_ptr<ui::Label>& guardianCaption() const { return shouhu_label_; }
    const std::shared_ptr<ui::ImageView>& batImage() const { return batImage_; }
    const std::shared_ptr<ui::ImageView>& typeImage() const { return typeImage_; }
    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::ImageView>& cirbgImage() const { return cirbgImage_; }
    const std::shared_ptr<ui::ImageView>& cirCleImage() const { return cirCleImage_; }
    const std::shared_ptr<ui::Button>& locationBtn() const { return locationBtn_; }
    const std::shared_ptr<ui::Button>& audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::Button>& shouhuBtn() const { return shouhuBtn_; }
    const std::shared_ptr<ui::Button>& mapTypeBtn() const { return mapTypeBtn_; }
    const std::shared_ptr<ui::View>& bageView() const { return bageView_; }
    // The poll, once the screen is built; a running request of the poll holds it too.
    const std::shared_ptr<HomePoll>& poll() const { return poll_; }
    device::Coordinate locationCar() const;
    device::Coordinate myLocation() const { return myLocation_; }
    bool isGPS() const;
    int version() const { return ver_; }

private:
    // Shows the watch's position from its stored rows (the first, when any).
    void showLocation(const DeviceModel& watch, const std::vector<LocationModel>& positions);

    std::shared_ptr<CenterViewController> self();
    void send(const ServiceRequest& request, std::int64_t tag);
    // Posts with the screen, held weakly, as the object.
    void post(const std::string& name);
    void applyCapabilities(DeviceModel& watch, bool replaceEmptyFirmware);
    void showWatchHead(const DeviceModel& watch);
    std::string nameText(const DeviceModel& watch) const;
    // A copy of the current watch: the poll may replace it at any time.
    DeviceModel currentWatch() const;
    void stopLocateLock();

    // Controls.
    std::shared_ptr<map::MapView> mapView_;
    std::shared_ptr<ui::ImageView> headView_, batImage_, typeImage_, cirbgImage_, cirCleImage_;
    std::shared_ptr<ui::Label> nameLabel_, addressLabel_, second_label_, weilliao_Label_, shouhu_label_;
    std::shared_ptr<ui::Button> locationBtn_, audioBtn_, shouhuBtn_, mapTypeBtn_, photo_btn_;
    std::shared_ptr<ui::View> bageView_;

    // The screen's own.
    device::Coordinate myLocation_;
    device::Coordinate myLocation_old_;
    map::CoordinateSpan theSpan_;
    int mapType_ = 0;
    int ver_ = 0;
    int second_ = 60;
    std::shared_ptr<core::Timer> refreshTimer_, secondTimer_, doubleBounceTimer_;
    std::shared_ptr<device::LocationManager> locationManager_;

    // The association request each alert shown asks about, by alert, until it is answered.
    std::map<const ui::AlertView*, AssociationRequest> associationRequests_;

    // The poll, with the state it shares with the screen.
    std::shared_ptr<HomePoll> poll_;
    // The signed-in session this home screen was made for.
    screenkit::SignInSession::Id session_ = screenkit::SignInSession::begin();
    ui::MainThreadObservers observers_;
};
