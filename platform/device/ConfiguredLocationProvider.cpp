/*
 * Reports a fix at the latitude and longitude of the current configuration, read anew on each
 * call.
 */
#include "platform/device/ConfiguredLocationProvider.h"

#include "platform/core/Configuration.h"

namespace device {

std::optional<Location> ConfiguredLocationProvider::currentFix() const {
    const core::Configuration configuration = core::Configuration::current();
    return Location::at({configuration.latitude, configuration.longitude});
}

} // namespace device
