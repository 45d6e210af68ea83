#pragma once

#include <optional>
#include <string>
#include <string_view>

// Times of day as the watch keeps them: two-digit hours "00" to "23", ":", two-digit minutes "00"
// to "59".
struct HourMinute {
    static constexpr int kHours = 24;
    static constexpr int kMinutes = 60;

    int hour = 0;
    int minute = 0;

    // "HH:MM".
    std::string text() const;

    // The picker rows for a stored time: the integer before the first colon and the one after it,
    // each read leniently and held inside the picker's rows, so that a stored text of another
    // form never selects a row that does not exist. A text without a colon is all hours.
    static HourMinute rowsFor(std::string_view stored);
    // Exactly the form HH:MM with the hour and minute in range.
    static bool isTime(std::string_view text);
    // The two-digit text of a picker row ("07").
    static std::string twoDigits(int value);
};
