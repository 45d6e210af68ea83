#pragma once

#include "store/DeviceModel.h"

#include <cstddef>
#include <string>
#include <vector>

// The small tests by which screens decide what a watch offers, from its firmware identifier
// (CurrentFirmware) and its feature string (DeviceModelID).
class WatchCapabilities {
public:
    // What an empty or missing identifier counts as.
    static constexpr const char* kNoFirmware = "00000000";
    static constexpr const char* kDefaultFeatures = "10000000";

    // True when CurrentFirmware contains one of the tags (exact characters, anywhere).
    static bool firmwareContainsAny(const DeviceModel& watch, const std::vector<std::string>& tags);
    // True when the feature character at the position has the integer value 1; false past the end.
    static bool deviceModelFlag(const DeviceModel& watch, std::size_t position);
    // Gives an empty or missing DeviceModelID the default feature string, on the record in memory.
    static void applyDefaultFeatures(DeviceModel& watch);
};
