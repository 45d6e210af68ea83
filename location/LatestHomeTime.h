#pragma once

#include "store/DeviceModel.h"

#include <string>

// The watch's latest arrive-home time as the screens show it: nothing while none is set (the store
// then holds "(null)").
std::string latestHomeTime(const DeviceModel& watch);
