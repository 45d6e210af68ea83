#include "platform/net/XmlCharacterData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace net {
namespace {

enum class Byte : std::uint8_t { Plain, Reference, Refused, Markup, Close };

// What a byte is in character data: "&" starts a reference, a control character other than tab,
// line feed and carriage return is refused, "<" is markup (an element's text never holds one: the
// parser ends the text there), ">" stands for itself but where it ends "]]>"; anything else stands
// for itself.
constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> bytes{};
    for (int c = 0; c < 0x20; ++c)
        bytes[c] = Byte::Refused;
    bytes['\t'] = bytes['\n'] = bytes['\r'] = Byte::Plain;
    bytes['&'] = Byte::Reference;
    bytes['<'] = Byte::Markup;
    bytes['>'] = Byte::Close;
    return bytes;
}();

Byte byteOf(char c) {
    return kBytes[static_cast<unsigned char>(c)];
}

// In an element's text, with no look back: all but "&", ">" and the control characters XML refuses.
bool standsForItself(char c) {
    const Byte byte = byteOf(c);
    return byte == Byte::Plain || byte == Byte::Markup;
}

bool isXmlCharacter(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The value of the digits of a character reference, decimal or hexadecimal, at the start of the
// text, and where they end. Nothing without a digit; a value past U+10FFFF reads as 0x110000.
struct Digits {
    std::uint32_t value = 0;
    std::size_t end = 0;
};

std::optional<Digits> readDigits(std::string_view text, bool hexadecimal) {
    Digits digits;
    for (; digits.end < text.size(); ++digits.end) {
        const char c = text[digits.end];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (hexadecimal && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hexadecimal && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            break;
        digits.value = std::min<std::uint32_t>(digits.value * (hexadecimal ? 16 : 10) + digit, 0x110000);
    }
    if (digits.end == 0)
        return std::nullopt;
    return digits;
}

// Writes the character in UTF-8; answers how many bytes.
std::size_t writeUtf8(std::uint32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// A reference read: how long it is, and how many bytes the character it stands for took.
struct Reference {
    std::size_t length = 0; // zero when XML refuses it
    std::size_t written = 0;
};

// Reads the reference at `in` (its "&"), before `end`, and writes the character it stands for at
// `out` in UTF-8 (at most four bytes, never more than the reference is long).
Reference decodeReference(const char* in, const char* end, char* out) {
    const std::size_t left = static_cast<std::size_t>(end - in);
    const auto is = [&](std::string_view rest) {
        if (left <= rest.size())
            return false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (in[1 + i] != rest[i])
                return false;
        }
        return true;
    };
    if (left > 1 && in[1] == '#') {
        const bool hexadecimal = left > 2 && in[2] == 'x';
        const std::size_t start = hexadecimal ? 3 : 2;
        const auto digits = readDigits(std::string_view(in + start, left - start), hexadecimal);
        const std::size_t semicolon = digits ? start + digits->end : 0;
        if (!digits || semicolon >= left || in[semicolon] != ';' || !isXmlCharacter(digits->value))
            return {};
        return {semicolon + 1, writeUtf8(digits->value, out)};
    }
    // The five standard entities.
    const auto entity = [out](char character, std::size_t length) {
        *out = character;
        return Reference{length, 1};
    };
    switch (left > 1 ? in[1] : '\0') {
    case 'q':
        if (is("quot;"))
            return entity('"', 6);
        break;
    case 'a':
        if (is("amp;"))
            return entity('&', 5);
        if (is("apos;"))
            return entity('\'', 6);
        break;
    case 'l':
        if (is("lt;"))
            return entity('<', 4);
        break;
    case 'g':
        if (is("gt;"))
            return entity('>', 4);
        break;
    default:
        break;
    }
    return {};
}

} // namespace

std::optional<std::size_t> decodeCharacterDataInPlace(char* text, std::size_t size) {
    // Up to the first reference nothing moves; from there on each character moves down by what the
    // references before it saved.
    std::size_t unmoved = 0;
    while (unmoved < size && standsForItself(text[unmoved]))
        ++unmoved;
    char* out = text + unmoved;
    const char* in = out;
    const char* const end = text + size;
    while (in < end) {
        if (standsForItself(*in)) {
            *out++ = *in++;
            continue;
        }
        if (*in == '>') {
            // The two bytes before it are still as written: once a reference has been read, the
            // decoded text is written at least three bytes further down.
            if (in - text >= 2 && in[-1] == ']' && in[-2] == ']')
                return std::nullopt;
            *out++ = *in++;
            continue;
        }
        if (*in != '&')
            return std::nullopt;
        // A reply's JSON text quotes every key and value: its quotes are most of its references.
        if (end - in >= 6 && std::memcmp(in, "&quot;", 6) == 0) {
            *out++ = '"';
            in += 6;
            continue;
        }
        const Reference reference = decodeReference(in, end, out);
        if (reference.length == 0)
            return std::nullopt;
        in += reference.length;
        out += reference.written;
    }
    return static_cast<std::size_t>(out - text);
}

bool isXmlCdata(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return byteOf(c) != Byte::Refused; });
}

bool isXmlAttributeValue(std::string_view value) {
    char decoded[4];
    const char* const end = value.data() + value.size();
    for (const char* in = value.data(); in < end;) {
        if (byteOf(*in) == Byte::Plain || byteOf(*in) == Byte::Close) {
            ++in;
            continue;
        }
        const std::size_t length = *in == '&' ? decodeReference(in, end, decoded).length : 0;
        if (length == 0)
            return false; // a "<", a control character, or a reference XML refuses
        in += length;
    }
    return true;
}

} // namespace net
