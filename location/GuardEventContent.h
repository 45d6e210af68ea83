#pragma once

#include <optional>
#include <string>
#include <string_view>

// One event of the school guardian's report, read from its content text: fields separated by ",",
// field 0 the status (2 normal, any other value a warning), field 1 the text shown. The road-stay
// value holds entries separated by "-", each of status, text, latitude and longitude; the screen shows
// the last one with the last of the times, likewise separated by "-".
struct GuardEventContent {
    static constexpr long long kNormal = 2;

    struct Position {
        std::string lat;
        std::string lng;
        bool operator==(const Position&) const = default;
    };

    bool present = false; // false for an empty text: no event of that kind
    long long status = 0;
    std::string text;
    // Only when the entry has four fields and both are decimal numbers: a negative coordinate, which
    // the "-" between entries cuts apart, gives none.
    std::optional<Position> position;

    bool isNormal() const { return status == kNormal; }

    static GuardEventContent read(std::string_view content);
    // The last road-stay entry of the value, and the last of its times.
    static GuardEventContent lastRoadStay(std::string_view content);
    static std::string lastRoadStayTime(std::string_view times);
};
