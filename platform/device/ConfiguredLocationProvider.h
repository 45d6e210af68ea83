#pragma once

#include "platform/device/LocationProvider.h"

namespace device {

// The phone stands still at the position of the deployment settings (latitude, longitude).
class ConfiguredLocationProvider final : public LocationProvider {
public:
    std::optional<Location> currentFix() const override;
};

} // namespace device
