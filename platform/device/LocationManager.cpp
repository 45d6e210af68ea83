/*
 * Each manager registers with the shared LocationServices when created. A start asks the services
 * for a fix, and the services later call the receive methods, which pass events on to the delegate
 * if it is still alive. Fixes are filtered by validity and by distance from the last delivered
 * one.
 */
#include "platform/device/LocationManager.h"

#include "platform/core/RunLoop.h"
#include "platform/device/LocationServices.h"

#include <cassert>

namespace device {

std::shared_ptr<LocationManager> LocationManager::create() {
    // The constructor is private, so managers exist only as shared pointers; startUpdatingLocation
    // needs that for shared_from_this, and the services hold them weakly.
    std::shared_ptr<LocationManager> manager(new LocationManager());
    LocationServices::shared().add(manager);
    return manager;
}

bool LocationManager::locationServicesEnabled() {
    return LocationServices::shared().enabled();
}

LocationAuthorizationStatus LocationManager::authorizationStatus() {
    return LocationServices::shared().authorizationStatus();
}

void LocationManager::requestWhenInUseAuthorization() {
    LocationServices::shared().requestAuthorization(LocationAuthorizationStatus::authorizedWhenInUse);
}

void LocationManager::requestAlwaysAuthorization() {
    LocationServices::shared().requestAuthorization(LocationAuthorizationStatus::authorizedAlways);
}

void LocationManager::startUpdatingLocation() {
    assert(core::RunLoop::isMainThread());
    if (updating_) {
        return;
    }
    updating_ = true;
    lastDelivered_.reset(); // the first fix after a start is always delivered
    LocationServices::shared().startUpdates(shared_from_this());
}

void LocationManager::stopUpdatingLocation() {
    assert(core::RunLoop::isMainThread());
    // Stopping only clears the flag: fixes already posted are then dropped by receiveFix, and
    // lastDelivered_ stays until the next start resets it.
    updating_ = false;
}

void LocationManager::receiveFix(const Location& fix) {
    if (!updating_ || fix.horizontalAccuracy < 0) {
        return;
    }
    // Example: with a 100 m filter, a fix 60 m from the last delivered one is dropped, and the
    // next fix is still measured from that older delivered one.
    if (lastDelivered_ && distanceFilter_ > 0 &&
        fix.distanceFromLocation(*lastDelivered_) < distanceFilter_) {
        return;
    }
    const std::optional<Location> previous = lastDelivered_;
    lastDelivered_ = fix;
    location_ = fix;
    if (auto receiver = delegate()) {
        receiver->locationManagerDidUpdateLocations(*this, {fix});
        receiver->locationManagerDidUpdateToLocationFromLocation(*this, fix, previous);
    }
}

void LocationManager::receiveError(LocationError error) {
    if (auto receiver = delegate()) {
        receiver->locationManagerDidFailWithError(*this, error);
    }
}

void LocationManager::receiveAuthorizationStatus(LocationAuthorizationStatus status) {
    if (auto receiver = delegate()) {
        receiver->locationManagerDidChangeAuthorizationStatus(*this, status);
    }
}

} // namespace device
