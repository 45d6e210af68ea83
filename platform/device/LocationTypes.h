#pragma once

namespace device {

// Whether the user lets the application use the phone's position.
enum class LocationAuthorizationStatus {
    notDetermined,
    restricted,
    denied,
    authorizedAlways,
    authorizedWhenInUse,
};

enum class LocationError {
    locationUnknown, // no fix can be had at the moment
    denied,          // location services are off or the user refused
};

inline bool isAuthorized(LocationAuthorizationStatus status) {
    return status == LocationAuthorizationStatus::authorizedAlways ||
           status == LocationAuthorizationStatus::authorizedWhenInUse;
}

} // namespace device
