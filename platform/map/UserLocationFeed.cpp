/*
 * Feeds map fixes from a location manager that is made on the first start and kept after that. The
 * manager calls back through a weak delegate pointer to the feed. Each fix goes to the fix handler
 * with its coordinate converted by mapFrameCoordinate, and each failure goes to the error handler.
 * stop halts updates but keeps the manager for the next start, and the destructor stops it too.
 */
#include "platform/map/UserLocationFeed.h"

#include "platform/map/MapFrame.h"

namespace map {

UserLocationFeed::UserLocationFeed(FixHandler onFix, ErrorHandler onError)
    : onFix_(std::move(onFix)), onError_(std::move(onError)) {}

UserLocationFeed::~UserLocationFeed() {
    stop();
}

void UserLocationFeed::start() {
    if (!manager_) {
        manager_ = device::LocationManager::create();
        manager_->setDesiredAccuracy(device::LocationManager::accuracyBest);
        manager_->setDistanceFilter(device::LocationManager::distanceFilterNone);
        // weak_from_this gives an empty pointer unless a shared_ptr already owns the feed, so the
        // feed must be owned that way before start is called.
        manager_->setDelegate(weak_from_this());
    }
    manager_->startUpdatingLocation();
}

void UserLocationFeed::stop() {
    if (manager_) {
        manager_->stopUpdatingLocation();
    }
}

void UserLocationFeed::locationManagerDidUpdateLocations(device::LocationManager&,
                                                         const std::vector<device::Location>& locations) {
    for (const device::Location& location : locations) {
        // This is checked before every fix in the batch, not just once, because any handler call
        // may stop the feed partway through.
        if (!isRunning()) {
            return; // a handler stopped the feed
        }
        device::Location shown = location;
        shown.coordinate = mapFrameCoordinate(location.coordinate);
        onFix_(shown);
    }
}

void UserLocationFeed::locationManagerDidFailWithError(device::LocationManager&,
                                                       device::LocationError error) {
    onError_(error);
}

} // namespace map
