#pragma once

#include "platform/device/Location.h"
#include "platform/device/LocationProvider.h"
#include "platform/device/LocationTypes.h"

#include <memory>
#include <optional>
#include <vector>

namespace device {

class LocationManager;

// The phone's side of location: whether services are on, what the user has allowed, and where fixes
// come from. One per process, main thread only. Tests switch services, choose the user's answer and
// inject fixes; everything they cause reaches the managers on the main run loop.
class LocationServices {
public:
    static LocationServices& shared();

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    LocationAuthorizationStatus authorizationStatus() const { return status_; }
    // As if the user changed it in the phone's settings: every manager is told.
    void setAuthorizationStatus(LocationAuthorizationStatus status);

    // What the user answers when the application asks; none grants what was asked (the default).
    void setAnswerToAuthorizationRequest(std::optional<LocationAuthorizationStatus> answer) {
        answer_ = answer;
    }

    // The source of the fix a manager receives when it starts; null means no position is known.
    // Starts with the position of the deployment settings.
    void setProvider(std::shared_ptr<LocationProvider> provider) { provider_ = std::move(provider); }

    // A new fix (or a failure) for every manager that is updating.
    void injectFix(const Location& fix);
    void injectError(LocationError error);

    // Back to a fresh phone: services on, nothing determined, the configured position.
    void reset();

    // For LocationManager.
    void add(const std::shared_ptr<LocationManager>& manager);
    void requestAuthorization(LocationAuthorizationStatus wanted);
    void startUpdates(const std::shared_ptr<LocationManager>& manager);

private:
    LocationServices();

    std::vector<std::shared_ptr<LocationManager>> liveManagers();
    std::vector<std::weak_ptr<LocationManager>> updatingManagers();
    void deliverCurrentFix(LocationManager& manager);

    bool enabled_ = true;
    LocationAuthorizationStatus status_ = LocationAuthorizationStatus::notDetermined;
    std::optional<LocationAuthorizationStatus> answer_;
    bool requestPending_ = false;
    std::shared_ptr<LocationProvider> provider_;
    std::vector<std::weak_ptr<LocationManager>> managers_;
};

} // namespace device
