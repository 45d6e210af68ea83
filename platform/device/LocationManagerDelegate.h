#pragma once

#include "platform/device/Location.h"
#include "platform/device/LocationTypes.h"

#include <optional>
#include <vector>

namespace device {

class LocationManager;

// Receives a manager's events on the main run loop. Every operation is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    // New fixes, oldest first.
    virtual void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>&) {}
    // The same event in its older form: the newest fix and the one delivered before it (none for
    // the first fix after a start). Both forms are called; a delegate implements one of them.
    virtual void locationManagerDidUpdateToLocationFromLocation(LocationManager&, const Location&,
                                                                const std::optional<Location>&) {}
    virtual void locationManagerDidFailWithError(LocationManager&, LocationError) {}
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager&, LocationAuthorizationStatus) {}
};

} // namespace device
