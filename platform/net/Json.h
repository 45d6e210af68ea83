#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// JSON documents are nested at most this deep; a deeper one is refused before it is parsed.
inline constexpr std::size_t kMaxJsonDepth = 128;

// The document when the text is one JSON object; nothing for any other value or for text that does
// not parse. Never throws.
std::optional<nlohmann::json> parseJsonObject(std::string_view text);

// The text the store and the settings keep for a JSON value: strings as they are, integers as
// decimal digits, other numbers in the shortest text that reads back the same (with a point, in the
// C locale), true/false as "1"/"0", null as nothing, arrays and objects as compact JSON text.
std::optional<std::string> jsonText(const nlohmann::json& value);
// The member's text (as above); nothing when the value is not an object or lacks the key.
std::optional<std::string> jsonText(const nlohmann::json& object, const std::string& key);

// The integer value of a number or of a numeric text (read leniently, as the platform reads texts);
// 0 for anything else.
long long jsonInteger(const nlohmann::json& value);
long long jsonInteger(const nlohmann::json& object, const std::string& key);

} // namespace net
