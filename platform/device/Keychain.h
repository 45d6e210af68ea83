#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The secure credential store: named secrets in one private file (mode 0600) in the Library folder,
// apart from the user settings. Values are never logged or printed. Any thread.
class Keychain {
public:
    // False when the name is empty or holds control characters, or the file cannot be written: a
    // caller that drops the answer would report a secret kept that is not.
    [[nodiscard]] static bool set(std::string_view name, std::string_view value);
    static std::optional<std::string> get(std::string_view name);
    // True when the item is gone afterwards (also when there was none).
    static bool remove(std::string_view name);

    static std::filesystem::path file();
};

} // namespace device
