#pragma once

#include "platform/device/LocationManager.h"
#include "platform/device/LocationManagerDelegate.h"

#include <functional>
#include <memory>

namespace map {

// The map view's own location manager: while running, every fix (no distance filter, best
// accuracy), moved into the map's frame, and every failure goes to the handlers, on the main run loop.
class UserLocationFeed : public device::LocationManagerDelegate,
                         public std::enable_shared_from_this<UserLocationFeed> {
public:
    using FixHandler = std::function<void(const device::Location&)>;
    using ErrorHandler = std::function<void(device::LocationError)>;

    UserLocationFeed(FixHandler onFix, ErrorHandler onError);
    ~UserLocationFeed() override;
    UserLocationFeed(const UserLocationFeed&) = delete;
    UserLocationFeed& operator=(const UserLocationFeed&) = delete;

    void start();
    void stop();
    bool isRunning() const { return manager_ && manager_->isUpdatingLocation(); }

    void locationManagerDidUpdateLocations(device::LocationManager&,
                                           const std::vector<device::Location>&) override;
    void locationManagerDidFailWithError(device::LocationManager&, device::LocationError error) override;

private:
    FixHandler onFix_;
    ErrorHandler onError_;
    std::shared_ptr<device::LocationManager> manager_;
};

} // namespace map
