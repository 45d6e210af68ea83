#pragma once

#include "store/DeviceModel.h"

#include <string>
#include <vector>

// The small tests by which screens decide what a watch offers, from its record alone.
namespace WatchCapabilities {

// What an empty or missing identifier counts as.
inline constexpr const char* kDefaultFirmware = "00000000";
inline constexpr const char* kDefaultModelId = "10000000";
// The firmware of watches without satellite positioning.
const std::vector<std::string>& noSatelliteTags();

// The firmware identifier (an empty one counting as the default) contains one of the tags.
bool firmwareContainsAny(const DeviceModel& watch, const std::vector<std::string>& tags);
// Of the K4 family: DeviceType "2" or firmware with "K4_VO".
bool computeIsK4Watch(const DeviceModel& watch);
// The feature character at the position (from 0) of DeviceModelID (empty: the default) is 1.
bool deviceModelFlag(const DeviceModel& watch, std::size_t position);

// The process-wide K4 flag; false until the home screen computes it.
bool isK4Watch();
// Sets the flag and the integer user setting deviceModelType (1 or 0) together.
void setIsK4Watch(bool k4);
// The flag alone back to false, as the home screen starts building: deviceModelType keeps its value
// until the tests run on the current watch.
void resetIsK4Watch();

} // namespace WatchCapabilities
