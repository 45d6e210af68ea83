/*
 * Replaces the five XML special characters with their predefined entities, appending to a caller's
 * string or returning a new one.
 */
#include "platform/net/XmlText.h"

namespace net {
namespace {

std::string_view entityOf(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return {};
    }
}

} // namespace

// For "a<b", appends "a" then "&lt;", sets from to 2, and the final append adds "b".
void appendXmlEscaped(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view entity = entityOf(text[at]);
        if (entity.empty())
            continue;
        out.append(text.substr(from, at - from));
        out.append(entity);
        from = at + 1;
    }
    out.append(text.substr(from));
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    // The result is never shorter than the input, so this size avoids growth when nothing is
    // escaped.
    out.reserve(text.size());
    appendXmlEscaped(out, text);
    return out;
}

} // namespace net
