#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// A value made safe to stand in a URL's query, escaping (as %XX) only what it needs: a blank, "#",
// "%", "&", "+", "=", "?", control bytes, non-ASCII bytes and the characters a URL may not hold
// ('"', "<", ">", "\\", "^", "`", "{", "|", "}"). The rest, "/" included, stands as written.
std::string percentEncodeQueryValue(std::string_view value);
// The reverse; "+" stands for a blank. Absent when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view text);
// The path of a URL target ("/a/b?x=1" gives "/a/b").
std::string_view targetPath(std::string_view target);
// The decoded value of the first parameter of that name in the target's query, if any.
std::optional<std::string> queryValue(std::string_view target, std::string_view name);

} // namespace net
