#pragma once

#include <string>
#include <string_view>

namespace net {

// Appends the text with the five XML special characters (& < > " ') replaced by their predefined
// entities; the runs between them are appended whole.
void appendXmlEscaped(std::string& out, std::string_view text);

// The text escaped so.
std::string xmlEscaped(std::string_view text);

} // namespace net
