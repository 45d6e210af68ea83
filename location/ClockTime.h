#pragma once

#include <optional>
#include <string_view>

// A time of the watch's settings in the class-time form ("HH:mm", two digits each) as minutes of the
// day. None for any other text: an unset time ("" or "(null)") or a malformed one, which then takes no
// part in a comparison.
std::optional<int> clockTimeMinutes(std::string_view time);
