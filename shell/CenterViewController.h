#pragma once

#include "platform/device/Coordinate.h"
#include "platform/device/LocationManagerDelegate.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>

// The home screen: the current watch on the map with its battery, fix kind, time and address, the
// phone's own position, the 5-second poll of the service and the screen's commands. The root
// container adds its view as the main view without making it a child screen.
class CenterViewController : public ui::ViewController,
                             public WebServiceProtocol,
                             public map::MapViewDelegate,
                             public device::LocationManagerDelegate,
                             public ui::AlertViewDelegate {
public:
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

    // Observer of threadExit: stops the poll.
    void threadExit();

    // WebServiceProtocol: every reply of the screen's requests, by tag.
    void WebServiceGetCompleted(WebService& request) override;

    // map::MapViewDelegate
    std::shared_ptr<map::AnnotationView> mapViewViewForAnnotation(map::MapView& mapView,
                                                                  const std::shared_ptr<map::Annotation>& annotation) override;
    void mapViewDidUpdateUserLocation(map::MapView& mapView, map::UserLocation& userLocation) override;

    // device::LocationManagerDelegate
    void locationManagerDidUpdateToLocationFromLocation(device::LocationManager& manager,
                                                        const device::Location& newLocation,
                                                        const std::optional<device::Location>& oldLocation) override;

    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
};
