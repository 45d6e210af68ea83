#pragma once

#include "platform/core/Clock.h"

#include <optional>
#include <string>

namespace core {

// Date texts in local time (the TZ of the process) with ASCII digits, whatever the user's locale.
// Patterns use the phone platform's letters: yyyy MM M dd d HH H hh h mm m ss s a EEE; text in
// single quotes is literal.
std::string formatDate(WallTime time, const std::string& pattern);
// Parses the whole text by the pattern; absent when it does not match or the date does not exist.
std::optional<WallTime> parseDate(const std::string& text, const std::string& pattern);

} // namespace core
