/*
 * Checks the numbers typed into the phone book's dialogs. A hand-written scan accepts blanks, one
 * sign and at least one digit. The two refusal functions build on that scan and return a toast
 * key, or nothing when the text may be sent.
 */
#include "settings/BookNumberInput.h"

#include "platform/core/Text.h"

namespace BookNumberInput {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

bool isPureInt(std::string_view text) {
    // " +12 " passes. "+", "1 2" and "1.5" fail, because after the trailing blanks the scan must
    // stand exactly at the end of the text.
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t digitsStart = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == digitsStart)
        return false;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at == text.size();
}

std::optional<std::string> phoneNumberRefusal(const std::string& typed) {
    // Empty text is never refused. A sign or blanks count toward the 11, so "+1234567890" (11
    // characters) passes.
    if (!typed.empty() && (!isPureInt(typed) || core::utf16Length(typed) != 11))
        return "input_right_no";
    return std::nullopt;
}

std::optional<std::string> shortNumberRefusal(const std::string& typed) {
    if (!typed.empty() && !isPureInt(typed))
        return "input_right_cornet";
    return std::nullopt;
}

} // namespace BookNumberInput
