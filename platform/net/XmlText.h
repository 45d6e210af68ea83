#pragma once

#include <string>
#include <string_view>

namespace net {

// The text with the five XML special characters (& < > " ') replaced by their predefined entities.
std::string xmlEscaped(std::string_view text);

} // namespace net
