#pragma once

#include "location/RemovableMap.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/LocationModel.h"

#include <memory>
#include <optional>
#include <string>

namespace map {
class MapView;
}
namespace ui {
class Button;
class Label;
} // namespace ui

// Where an alarm of the watch it is opened for was raised: a pin at the alarm's position (user
// settings "MapLat", "MapLng", written by its opener with "MapTime"), kept only while that watch's
// stored position has a type, and, in the address label, the position's address from "GetAddress"
// with the alarm's time. It changes nothing in the store, and closes once its watch is released. The
// map leaves the screen's view while the screen is away and comes back when it appears again. Main
// thread only.
class LocationViewController : public ui::ViewController,
                               public WebServiceProtocol,
                               public map::MapViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "4rrrn";
    static constexpr double kSpan = 0.006;

    explicit LocationViewController(WatchArgument watch);
    ~LocationViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void getLocation();
    void WebServiceGetCompleted(WebService& request) override;
    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView,
                             const std::shared_ptr<map::Annotation>& annotation) override;
    void mapTypeAction();
    void zoomOut();
    void zoomIn();
    void setviewinfo();

    const std::shared_ptr<map::MapView>& mapVIew() const { return mapVIew_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::Button>& mapTypeButton() const { return mapTypeButton_; }
    const std::shared_ptr<ui::Button>& zoomOutButton() const { return zoomOutButton_; }
    const std::shared_ptr<ui::Button>& zoomInButton() const { return zoomInButton_; }

private:
    ScreenWatch watch_;
    std::shared_ptr<map::MapView> mapVIew_;
    std::optional<RemovableMap> removableMap_;
    std::shared_ptr<ui::Label> addressLabel_;
    std::shared_ptr<ui::Button> mapTypeButton_;
    std::shared_ptr<ui::Button> zoomOutButton_;
    std::shared_ptr<ui::Button> zoomInButton_;
    map::Coordinate locationCar_{};
    std::string severTimer_;
    DeviceModel deviceModel_;
    std::optional<LocationModel> locationModel_;
};
