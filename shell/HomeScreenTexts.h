#pragma once

#include "store/DeviceModel.h"
#include "store/LocationModel.h"

#include <optional>
#include <string>
#include <vector>

// How the home screen reads a stored position and what it shows for it: the coordinates as numbers,
// the battery and fix-kind pictures and the time text. Pure functions, for the screen and its poll.

// One part of a text split at its separators; an empty text where there are fewer parts.
std::string part(const std::vector<std::string>& parts, std::size_t index);

// A coordinate text as a number; an empty, unreadable or non-finite text gives 0.
double coordinateDegrees(const std::optional<std::string>& text);

// The battery picture for the integer value of Electricity: "bat_0" to "bat_3" by quarters of 0 to
// 100, "bat_255" outside.
std::string batteryIconName(long long electricity);

// The fix-kind picture for the integer value of LocationType: 1 satellite, 2 cell towers (shown as
// satellite for a standard watch without satellite positioning), 3 Wi-Fi; none for any other kind.
std::optional<std::string> fixIconName(long long locationType, const DeviceModel& watch, bool isGPS);

// The time text of a position: empty without a DeviceTime or when it does not read as
// "yyyy/MM/dd HH:mm:ss"; "HH:mm" when the date of its ServerTime is today (on the phone's clock);
// else the date as well, in the English form ("d MMMM,y HH:mm") when the language code is 1 and in
// the Chinese one ("y年M月d日 HH:mm") otherwise.
std::string positionTimeText(const LocationModel& position, long long languageCode);
