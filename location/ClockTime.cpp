/*
 * Parses a strict "HH:mm" time into minutes since midnight.
 */
#include "location/ClockTime.h"

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<int> clockTimeMinutes(std::string_view time) {
    if (time.size() != 5 || time[2] != ':' || !isDigit(time[0]) || !isDigit(time[1]) || !isDigit(time[3]) ||
        !isDigit(time[4]))
        return std::nullopt;
    const int hours = (time[0] - '0') * 10 + (time[1] - '0');
    const int minutes = (time[3] - '0') * 10 + (time[4] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    // For example, "07:30" gives 450, while "24:00" is rejected by the range test above.
    return hours * 60 + minutes;
}
