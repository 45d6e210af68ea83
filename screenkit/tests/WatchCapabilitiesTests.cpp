/*
 * Checks, case by case, how WatchCapabilities matches a watch's CurrentFirmware against the
 * no-satellite tags and reads its DeviceType for K4, and how deviceModelFlag answers by position
 * for a default model and for one whose DeviceModelID is "1".
 */
#include "screenkit/WatchCapabilities.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* firmware;
    const char* deviceType;
    bool satellite; // none of the four tags
    bool k4;
};

TEST(WatchCapabilities, FirmwareTagsAndDeviceTypesDecideSatelliteAndK4) {
    const Case cases[] = {
        {"", "1", true, false},                  // empty counts as 00000000: no tag
        {"K5_VORTELIK_V0.1", "1", false, false}, // contains K5_VORTELIK
        {"K5_TP_VORTELIK", "1", false, false},
        {"K5_LED_VORTELIK", "1", true, false}, // does not contain K5_VORTELIK
        {"K7_VORTELIK_2", "1", false, false},
        {"K3_V2.1.4", "2", true, true}, // DeviceType 2 is K4 whatever the firmware
        {"X_K4_VO_1", "1", true, true},
        {"K4_V", "1", true, false},
    };
    for (const Case& c : cases) {
        DeviceModel watch;
        watch.CurrentFirmware = c.firmware;
        watch.DeviceType = c.deviceType;
        // The trace names the case by its firmware, so the empty-firmware case shows up blank.
        SCOPED_TRACE(c.firmware);
        // A case expects satellite exactly when firmwareContainsAny finds none of noSatelliteTags
        // in the firmware.
        EXPECT_EQ(!WatchCapabilities::firmwareContainsAny(watch, WatchCapabilities::noSatelliteTags()),
                  c.satellite);
        // "K3_V2.1.4" with DeviceType "2" expects K4 even though the firmware carries no K4 text.
        EXPECT_EQ(WatchCapabilities::computeIsK4Watch(watch), c.k4);
    }
}

TEST(WatchCapabilities, FeatureFlagsReadByPositionWithADefault) {
    DeviceModel watch;
    // With no DeviceModelID set, position 0 answers true and positions 5 and 7 answer false.
    EXPECT_TRUE(WatchCapabilities::deviceModelFlag(watch, 0));
    EXPECT_FALSE(WatchCapabilities::deviceModelFlag(watch, 5));
    EXPECT_FALSE(WatchCapabilities::deviceModelFlag(watch, 7));
    // After DeviceModelID becomes "1", position 0 still answers true, and 5 and 6 answer false.
    watch.DeviceModelID = "1";
    EXPECT_TRUE(WatchCapabilities::deviceModelFlag(watch, 0));
    EXPECT_FALSE(WatchCapabilities::deviceModelFlag(watch, 5));
    EXPECT_FALSE(WatchCapabilities::deviceModelFlag(watch, 6));
}

} // namespace
