/*
 * Encodes and decodes query values and picks one named parameter out of a request target.
 * queryValue splits the query on "&" and "=" and runs percentDecode over both the key and the
 * value, so a key written escaped still matches its plain name.
 */
#include "platform/net/UrlQuery.h"

#include "platform/core/Text.h"

namespace net {
namespace {

// What would end a query value or change its meaning, and what a URL may not hold as it is: control
// bytes, non-ASCII bytes and the printable characters outside the URL syntax.
bool needsEscape(unsigned char c) {
    static constexpr std::string_view kSpecial = " #%&+=?\"<>\\^`{|}";
    // Bytes from 0x7F on are escaped whatever they mean, so the result is always plain ASCII.
    return c < 0x20 || c >= 0x7F || kSpecial.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string percentEncodeQueryValue(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (!needsEscape(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            // The high nibble comes first, then the low: byte 0xC3 gives "%C3", and a blank (0x20)
            // gives "%20".
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 15];
        }
    }
    return encoded;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%') {
            // An escape needs two characters after its "%": a text ending in "%4" or "%" is
            // refused rather than cut short.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = core::hexDigitValue(text[i + 1]);
            const int low = core::hexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // Any byte value is accepted, "%00" included, so the result may hold zero bytes or
            // text that is not UTF-8.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string_view targetPath(std::string_view target) { return target.substr(0, target.find('?')); }

std::optional<std::string> queryValue(std::string_view target, std::string_view name) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos)
        return std::nullopt;
    std::string_view query = target.substr(question + 1);
    // A fragment ends the query: "?a=1#b" leaves "a=1".
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        // A key that fails to decode compares unequal, because an empty optional never equals a
        // string, so its pair is skipped.
        if (percentDecode(key) == std::string(name))
            return percentDecode(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
        if (amp == std::string_view::npos)
            break;
        query = query.substr(amp + 1);
    }
    return std::nullopt;
}

} // namespace net
