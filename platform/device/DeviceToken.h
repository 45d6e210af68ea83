#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The token under which the push sender reaches this installation: 32 random bytes, made once and
// then kept in a private file in the Library folder.
class DeviceToken {
public:
    static constexpr std::size_t size = 32;

    // The kept token, made and saved first when there is none (or the file cannot be read as one).
    // Absent when a new token cannot be saved: handing out a token that the next start would
    // replace would leave the service sending to a dead address.
    static std::optional<std::string> current();

    // The token's text for the service: lowercase hex, eight digits (four bytes) to a group, groups
    // separated by single blanks; 71 characters for 32 bytes.
    static std::string text(std::string_view token);

    static std::filesystem::path file();
};

} // namespace device
