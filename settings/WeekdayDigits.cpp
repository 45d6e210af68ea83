/*
 * Converts between the seven-day array and its digit text.
 */
#include "settings/WeekdayDigits.h"

namespace WeekdayDigits {

std::string fromDays(const Days& days) {
    std::string digits;
    for (std::size_t day = 0; day < days.size(); ++day) {
        if (days[day])
            digits += static_cast<char>('1' + day);
    }
    return digits;
}

int dayIndex(char digit) {
    return digit >= '1' && digit <= '7' ? digit - '1' : -1;
}

// Order and repeats do not matter, so "31x3" gives Monday and Wednesday.
Days days(std::string_view digits) {
    Days chosen{};
    for (const char digit : digits) {
        if (const int day = dayIndex(digit); day >= 0)
            chosen[static_cast<std::size_t>(day)] = true;
    }
    return chosen;
}

} // namespace WeekdayDigits
