#pragma once

#include <optional>
#include <string>
#include <string_view>

// The checks of the phone book's two number dialogs, before anything is sent.
namespace BookNumberInput {

// One decimal integer and nothing else: white space around it and one leading sign allowed, any
// number of digits.
bool isPureInt(std::string_view text);
// The toast key that refuses the typed phone number, or none when it may be sent (empty, or an
// integer of exactly 11 characters).
std::optional<std::string> phoneNumberRefusal(const std::string& typed);
// The same for the short number: any integer, or empty.
std::optional<std::string> shortNumberRefusal(const std::string& typed);

} // namespace BookNumberInput
