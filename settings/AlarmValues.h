#pragma once

#include "settings/WeekdayDigits.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The text forms of the watch's three alarms: weekAlarm (a flag "1"/"0", ":", the WeekdayDigits)
// and alarm (the time "HH:MM").
namespace AlarmValues {

inline constexpr int kAlarms = 3;

struct WeekAlarm {
    bool on = false;
    std::string digits;
};

// An empty or missing value counts as "0:0". The switch is on when the first character, read as an
// integer, is not 0; the digits are the text from the third character on.
WeekAlarm readWeekAlarm(const std::optional<std::string>& value);
// Whether the record's value counts as the placeholder "0:0" (no days set).
bool isPlaceholder(const std::optional<std::string>& value);
// The flag, ":", the digits.
std::string weekAlarmText(bool on, std::string_view digits);
// A stored time that is empty, missing or contains "null" counts as "00:00".
std::string timeOrDefault(const std::optional<std::string>& stored);

// The day names of the digits as the list shows the stored days: each after one blank, "1" to "7"
// by the keys "周一" to "周日", any other character as itself.
std::string storedDaysText(std::string_view digits);
// The days chosen in the editor as the list shows them at once: the fixed names "周一  " to "周六  "
// (two trailing blanks) and "周日", Monday first.
std::string editorDayText(const WeekdayDigits::Days& days);

} // namespace AlarmValues
