#pragma once

#include "platform/core/ManualClock.h"
#include "platform/core/tests/TemporaryHome.h"

namespace device::testing {

// A fresh home, virtual time and a fresh phone (location, push, sounds, opener) for each test.
class DeviceFixture : public core::testing::TemporaryHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs what is ready on the main loop now (the delegate calls that were posted).
    static void runPending();

    core::ManualClockScope time;
};

} // namespace device::testing
