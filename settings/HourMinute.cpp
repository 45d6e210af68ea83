/*
 * Formats and checks the watch's HH:MM times and maps stored times onto picker rows.
 */
#include "settings/HourMinute.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cctype>

std::string HourMinute::twoDigits(int value) {
    // Pads a single digit: 7 gives "07", while 12 stays "12".
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string HourMinute::text() const {
    return twoDigits(hour) + ":" + twoDigits(minute);
}

HourMinute HourMinute::rowsFor(std::string_view stored) {
    const auto colon = stored.find(':');
    const std::string_view hourPart = stored.substr(0, colon);
    const std::string_view minutePart =
        colon == std::string_view::npos ? std::string_view{} : stored.substr(colon + 1);
    // E.g. "25:70" gives rows 23 and 59; "7" gives hour 7, with the minute read from an empty text
    // and held within 0 to 59.
    const auto clamp = [](long long value, int rows) {
        return static_cast<int>(std::clamp<long long>(value, 0, rows - 1));
    };
    return {clamp(core::leadingInteger(hourPart), kHours), clamp(core::leadingInteger(minutePart), kMinutes)};
}

bool HourMinute::isTime(std::string_view text) {
    if (text.size() != 5 || text[2] != ':')
        return false;
    for (const std::size_t at : {0u, 1u, 3u, 4u}) {
        if (!std::isdigit(static_cast<unsigned char>(text[at])))
            return false;
    }
    // The digits are already checked, so "24:00" fails only on the range test and "9:30" fails on
    // length.
    const int hour = (text[0] - '0') * 10 + (text[1] - '0');
    const int minute = (text[3] - '0') * 10 + (text[4] - '0');
    return hour < kHours && minute < kMinutes;
}
