/*
 * Answers capability questions about a watch by searching its firmware text for tags and reading
 * '1' flags in its feature string, and fills in a default feature string when none is set.
 */
#include "shell/WatchCapabilities.h"

bool WatchCapabilities::firmwareContainsAny(const DeviceModel& watch, const std::vector<std::string>& tags) {
    const std::string firmware = watch.CurrentFirmware.value_or("");
    for (const std::string& tag : tags) {
        if (firmware.find(tag) != std::string::npos)
            return true;
    }
    return false;
}

bool WatchCapabilities::deviceModelFlag(const DeviceModel& watch, std::size_t position) {
    const std::string features = watch.DeviceModelID.value_or("");
    // The bounds test runs first, so a short string answers false: with "10000000", position 0
    // gives true and position 8 gives false.
    return position < features.size() && features[position] == '1';
}

void WatchCapabilities::applyDefaultFeatures(DeviceModel& watch) {
    if (watch.DeviceModelID.value_or("").empty())
        watch.DeviceModelID = kDefaultFeatures;
}
