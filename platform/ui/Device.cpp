/*
 * Gives one shared Device, made on first call, and reads its version string as a number.
 */
#include "platform/ui/Device.h"

#include "platform/core/Text.h"

namespace ui {

Device& Device::shared() {
    static Device device;
    return device;
}

double Device::systemVersionNumber() const {
    return core::leadingDouble(systemVersion_);
}

} // namespace ui
