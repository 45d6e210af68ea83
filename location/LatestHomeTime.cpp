/*
 * Turns a missing or "(null)" latest time into an empty string.
 */
#include "location/LatestHomeTime.h"

std::string latestHomeTime(const DeviceModel& watch) {
    const std::string time = watch.LatestTime.value_or("");
    return time == "(null)" ? std::string() : time;
}
