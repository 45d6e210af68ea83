/*
 * Gives each device test a temporary home and fresh device singletons, resetting them both before
 * and after the test.
 */
#include "platform/device/tests/DeviceFixture.h"

#include "platform/core/RunLoop.h"
#include "platform/device/LocationServices.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/device/UrlOpener.h"

namespace device::testing {

namespace {
void resetDevice() {
    LocationServices::shared().reset();
    RemoteNotifications::shared().reset();
    SystemSounds::shared().reset();
    UrlOpener::shared().reset();
}
} // namespace

void DeviceFixture::SetUp() {
    TemporaryHome::SetUp();
    resetDevice();
}

void DeviceFixture::TearDown() {
    runPending(); // nothing posted by one test reaches the next
    // Draining before the reset lets posted deliveries reach this test's delegate and recorders
    // first; the reset then clears what they left.
    resetDevice();
    TemporaryHome::TearDown();
}

void DeviceFixture::runPending() {
    core::RunLoop::main().runPending();
}

} // namespace device::testing
