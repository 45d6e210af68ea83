#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace simulator {

// How the service reads the numbers and times the application sends, and writes the degrees it
// answers: one reading for every action, so that no two accept different texts.

// A decimal number that is the whole text and finite ("22.54", "-114.05"); none for an empty text,
// a "+" sign, blanks or anything after the number.
inline std::optional<double> strictDecimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "HH:mm", hours 00 to 23 and minutes 00 to 59, as minutes of the day; none for any other text
// (an unset time is "" or "(null)").
inline std::optional<int> minutesOfDay(std::string_view text) {
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (const std::size_t digit : {0u, 1u, 3u, 4u}) {
        if (text[digit] < '0' || text[digit] > '9')
            return std::nullopt;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

// Degrees as the service writes positions: six decimals.
inline std::string degreesText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

} // namespace simulator
