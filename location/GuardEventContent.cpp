/*
 * Splits one event text of the guardian's report into its status, shown text and optional
 * position. For road-stay values it first takes the last "-"-separated entry and reads that, and
 * it takes the matching last time the same way.
 */
#include "location/GuardEventContent.h"

#include "platform/core/Text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// True only when from_chars consumes the whole non-empty text as a finite double: "12.5" and "-3"
// pass, while "", "12.5x" and "inf" fail.
bool isDecimal(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && std::isfinite(value);
}

std::string lastPart(std::string_view text, std::string_view separator) {
    const std::vector<std::string> parts = core::split(text, separator);
    // An empty split result gives an empty text, which read() turns into an absent event.
    return parts.empty() ? std::string() : parts.back();
}

} // namespace

GuardEventContent GuardEventContent::read(std::string_view content) {
    GuardEventContent event;
    if (content.empty())
        return event;
    const std::vector<std::string> fields = core::split(content, ",");
    event.present = true;
    // The status is the leading integer of field 0. For example, "2,Arrived" gives status 2
    // (normal) and text "Arrived", and no position, because there are fewer than four fields.
    event.status = core::leadingInteger(fields.empty() ? std::string_view() : std::string_view(fields[0]));
    event.text = fields.size() > 1 ? fields[1] : std::string();
    if (fields.size() >= 4 && isDecimal(fields[2]) && isDecimal(fields[3]))
        event.position = Position{fields[2], fields[3]};
    return event;
}

GuardEventContent GuardEventContent::lastRoadStay(std::string_view content) {
    // An empty value yields an absent event rather than reading an empty last part.
    return content.empty() ? GuardEventContent{} : read(lastPart(content, "-"));
}

std::string GuardEventContent::lastRoadStayTime(std::string_view times) {
    return lastPart(times, "-");
}
