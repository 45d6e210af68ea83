#pragma once

#include "platform/device/Location.h"
#include "platform/device/LocationManagerDelegate.h"
#include "platform/device/LocationTypes.h"

#include <memory>
#include <optional>

namespace device {

// The application's access to the phone's position. Main thread only; every delegate call comes
// on the main run loop, never from inside the call that caused it.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr double accuracyBest = -1.0;
    static constexpr double accuracyNearestTenMeters = 10.0;
    static constexpr double distanceFilterNone = -1.0;

    static std::shared_ptr<LocationManager> create();
    ~LocationManager() = default;
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    static bool locationServicesEnabled();
    static LocationAuthorizationStatus authorizationStatus();

    // Ask the user, once: only while the status is not determined.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // Held weakly: a delegate that is gone receives nothing.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }

    // In metres; accuracyBest asks for the best the provider can give.
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    // The distance in metres a fix must lie from the last delivered one to be delivered;
    // distanceFilterNone (or any value not above 0) delivers every fix.
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }

    // The last fix delivered to the delegate.
    const std::optional<Location>& location() const { return location_; }

    // For LocationServices, on the main run loop.
    bool awaitsFirstFix() const { return updating_ && !lastDelivered_; }
    void receiveFix(const Location& fix);
    void receiveError(LocationError error);
    void receiveAuthorizationStatus(LocationAuthorizationStatus status);

private:
    LocationManager() = default;

    std::weak_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = accuracyBest;
    double distanceFilter_ = distanceFilterNone;
    bool updating_ = false;
    std::optional<Location> location_;
    // The last fix delivered since updates started; the distance filter measures from it.
    std::optional<Location> lastDelivered_;
};

} // namespace device
