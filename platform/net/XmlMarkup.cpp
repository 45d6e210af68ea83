#include "platform/net/XmlMarkup.h"

namespace net {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isReservedTarget(std::string_view target) {
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return target.size() == 3 && lower(target[0]) == 'x' && lower(target[1]) == 'm' && lower(target[2]) == 'l';
}

// The target of the processing instruction that starts at `at` (its "<?"): up to white space or "?".
std::string_view targetAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 2;
    while (end < text.size() && !isSpace(text[end]) && text[end] != '?')
        ++end;
    return text.substr(at + 2, end - (at + 2));
}

std::size_t pastNext(std::string_view text, std::size_t from, std::string_view close) {
    const std::size_t found = text.find(close, from);
    return found == std::string_view::npos ? found : found + close.size();
}

} // namespace

bool isXmlComment(std::string_view text) {
    return text.find("--") == std::string_view::npos && !text.ends_with('-');
}

std::size_t pastXmlComment(std::string_view text, std::size_t at) {
    const std::size_t end = text.find("-->", at + 4);
    if (end == std::string_view::npos || !isXmlComment(text.substr(at + 4, end - (at + 4))))
        return std::string_view::npos;
    return end + 3;
}

std::size_t pastXmlProcessingInstruction(std::string_view text, std::size_t at) {
    const std::string_view target = targetAt(text, at);
    if (target.empty() || isReservedTarget(target))
        return std::string_view::npos;
    return pastNext(text, at + 2 + target.size(), "?>");
}

bool isXmlProlog(std::string_view document) {
    std::size_t at = document.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (document.substr(at, 2) == "<?" && targetAt(document, at) == "xml")
        at = pastNext(document, at + 2, "?>"); // the declaration
    // What does not end here has no root element after it: refusing it reports the same nothing.
    while (at < document.size()) {
        const std::string_view rest = document.substr(at);
        if (isSpace(rest[0]))
            ++at;
        else if (rest.starts_with("<!--"))
            at = pastXmlComment(document, at);
        else if (rest.starts_with("<?"))
            at = pastXmlProcessingInstruction(document, at);
        else
            return rest.starts_with('<') && !rest.starts_with("<!") && !rest.starts_with("</");
    }
    return at != std::string_view::npos;
}

} // namespace net
