#include "shell/CenterViewController.h"

#include "platform/map/AnnotationView.h"

CenterViewController::CenterViewController() = default;

CenterViewController::~CenterViewController() = default;

void CenterViewController::loadView() { ui::ViewController::loadView(); }

void CenterViewController::viewDidLoad() {}

void CenterViewController::ChangeHead() {}

void CenterViewController::getLocation() {}

bool CenterViewController::isLocationOutOfChina(const device::Coordinate& coordinate) {
    return coordinate.longitude < 72.004 || coordinate.longitude > 137.8347 || coordinate.latitude < 0.8293 ||
           coordinate.latitude > 55.8271;
}

void CenterViewController::threadExit() {}

void CenterViewController::WebServiceGetCompleted(WebService&) {}

std::shared_ptr<map::AnnotationView> CenterViewController::mapViewViewForAnnotation(map::MapView&,
                                                                                    const std::shared_ptr<map::Annotation>&) {
    return nullptr;
}

void CenterViewController::mapViewDidUpdateUserLocation(map::MapView&, map::UserLocation&) {}

void CenterViewController::locationManagerDidUpdateToLocationFromLocation(device::LocationManager&,
                                                                          const device::Location&,
                                                                          const std::optional<device::Location>&) {}

void CenterViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int) {}
