/*
 * Turns received JSON into the values callers keep. parseJsonObject first refuses text nested too
 * deep using a bracket count, then parses without exceptions and accepts only objects. jsonText
 * and jsonInteger map every value type to a text or a clamped integer. Their keyed forms answer
 * nothing or 0 when the object lacks the member.
 */
#include "platform/net/Json.h"

#include "platform/core/Text.h"

#include <cmath>
#include <limits>

namespace net {
namespace {

using nlohmann::json;

// Counts nesting outside strings, so that a hostile text cannot make a parse or a later dump recurse
// without bound.
bool nestedWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside strings are ignored, and an escaped quote does not end the string; e.g.
    // {"a":"[[["} counts a depth of 1.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Refused as soon as the count passes the limit, e.g. at the 129th unclosed bracket.
            if (++depth > kMaxJsonDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

long long clampedInteger(double value) {
    // NaN becomes 0, values at or past either bound saturate, and the rest truncate toward zero:
    // 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(value))
        return 0;
    constexpr auto low = static_cast<double>(std::numeric_limits<long long>::min());
    constexpr auto high = static_cast<double>(std::numeric_limits<long long>::max());
    // Both bounds are compared as doubles, so no out-of-range double reaches the cast below.
    if (value <= low)
        return std::numeric_limits<long long>::min();
    if (value >= high)
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(value);
}

} // namespace

std::optional<json> parseJsonObject(std::string_view text) {
    if (!nestedWithinLimit(text))
        return std::nullopt;
    // With exceptions off, text that does not parse yields a discarded value instead of throwing.
    json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    return document;
}

std::optional<std::string> jsonText(const json& value) {
    switch (value.type()) {
    case json::value_t::string:
        return value.get_ref<const std::string&>();
    case json::value_t::number_integer:
        return core::numberText(value.get<long long>());
    case json::value_t::number_unsigned:
        return std::to_string(value.get<unsigned long long>());
    case json::value_t::number_float:
        return core::numberText(value.get<double>());
    case json::value_t::boolean:
        return std::string(value.get<bool>() ? "1" : "0");
    case json::value_t::array:
    case json::value_t::object:
        // Compact output; invalid UTF-8 inside strings is replaced rather than making dump throw.
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    // null and any other type give nothing.
    default:
        return std::nullopt;
    }
}

std::optional<std::string> jsonText(const json& object, const std::string& key) {
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    return jsonText(*found);
}

long long jsonInteger(const json& value) {
    switch (value.type()) {
    case json::value_t::number_integer:
        return value.get<long long>();
    case json::value_t::number_unsigned: {
        const auto number = value.get<unsigned long long>();
        // Values above the signed range saturate, e.g. 2^64-1 gives the largest long long.
        return number > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                   ? std::numeric_limits<long long>::max()
                   : static_cast<long long>(number);
    }
    case json::value_t::number_float:
        return clampedInteger(value.get<double>());
    case json::value_t::string:
        return core::leadingInteger(value.get_ref<const std::string&>());
    case json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    default:
        return 0;
    }
}

long long jsonInteger(const json& object, const std::string& key) {
    if (!object.is_object())
        return 0;
    const auto found = object.find(key);
    return found == object.end() ? 0 : jsonInteger(*found);
}

} // namespace net
