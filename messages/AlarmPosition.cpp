/*
 * Splits an alarm's Content into two decimal texts by scanning characters, without converting them
 * to numbers. takeNumber removes one leading number from the view it is given, and fromContent
 * calls it twice, either side of the '-' separator.
 */
#include "messages/AlarmPosition.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A signed decimal number at the start of `text` ("-12", "3.5"), taken off it; nothing without a digit
// before an optional fraction.
std::optional<std::string> takeNumber(std::string_view& text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    const std::size_t digitsFrom = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    if (at == digitsFrom)
        return std::nullopt;
    // A '.' must be followed by at least one digit: "3." fails, while "3" alone is accepted.
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionFrom = ++at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        if (at == fractionFrom)
            return std::nullopt;
    }
    std::string number(text.substr(0, at));
    text.remove_prefix(at);
    return number;
}

} // namespace

std::optional<AlarmPosition> AlarmPosition::fromContent(std::string_view content) {
    auto latitude = takeNumber(content);
    // The latitude must be followed by '-': "12" alone, or "12,5", gives nothing.
    if (!latitude || content.empty() || content.front() != '-')
        return std::nullopt;
    content.remove_prefix(1);
    auto longitude = takeNumber(content);
    // Only the end or another '-' may follow the longitude: "-33.86-151.2-x" keeps -33.86 and
    // 151.2, while "1-2x" gives nothing.
    if (!longitude || (!content.empty() && content.front() != '-'))
        return std::nullopt;
    return AlarmPosition{std::move(*latitude), std::move(*longitude)};
}
