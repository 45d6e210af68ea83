#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where an alarm of the message record was raised, from the entry's Content: the latitude, "-", the
// longitude, in decimal degrees, each number with an optional leading "-" of its own ("-33.86-151.2"
// is -33.86 and 151.2); anything after a further "-" is ignored. Both stay texts, as the location
// screen reads them from the user settings.
struct AlarmPosition {
    std::string latitude;
    std::string longitude;

    // Nothing unless Content begins with two such numbers.
    static std::optional<AlarmPosition> fromContent(std::string_view content);
};
