#pragma once

#include "platform/device/Location.h"

#include <optional>

namespace device {

// Where the phone's position comes from. A manager that starts updating receives the provider's
// present fix; later fixes arrive through LocationServices::injectFix.
class LocationProvider {
public:
    virtual ~LocationProvider() = default;
    // The position known now, if any.
    virtual std::optional<Location> currentFix() const = 0;
};

} // namespace device
