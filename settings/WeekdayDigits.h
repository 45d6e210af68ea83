#pragma once

#include <array>
#include <string>
#include <string_view>

// A set of weekdays as the digits "1" (Monday) to "7" (Sunday) of the chosen days, ascending, with
// no separator; the empty text is no day. The alarms, the class-time disable and the class
// schedule all read and write it.
namespace WeekdayDigits {

// Monday first.
using Days = std::array<bool, 7>;

// The digits of the chosen days, Monday to Sunday.
std::string fromDays(const Days& days);
// The days named by the characters "1" to "7"; any other character names no day.
Days days(std::string_view digits);
// The day (0 Monday to 6 Sunday) a character names, or -1.
int dayIndex(char digit);

} // namespace WeekdayDigits
