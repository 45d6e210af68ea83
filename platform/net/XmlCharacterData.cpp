#include "platform/net/XmlCharacterData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace net {
namespace {

enum class Byte : std::uint8_t { Plain, Reference, Refused, Markup };

// What a byte is in character data: "&" starts a reference, a control character other than tab,
// line feed and carriage return is refused, "<" is markup (an element's text never holds one: the
// parser ends the text there); anything else stands for itself.
constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> bytes{};
    for (int c = 0; c < 0x20; ++c)
        bytes[c] = Byte::Refused;
    bytes['\t'] = bytes['\n'] = bytes['\r'] = Byte::Plain;
    bytes['&'] = Byte::Reference;
    bytes['<'] = Byte::Markup;
    return bytes;
}();

Byte byteOf(char c) {
    return kBytes[static_cast<unsigned char>(c)];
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

// The reference at the start of the text (its "&" included): how long it is and the character it
// stands for, written in UTF-8 into `decoded` (at most four bytes). Nothing when XML refuses it.
struct Reference {
    std::size_t length = 0;
    std::size_t decodedLength = 0;
};

std::optional<Reference> readReference(std::string_view text, char* decoded) {
    if (text.substr(1, 1) == "#") {
        const bool hexadecimal = text.substr(2, 1) == "x";
        const std::size_t start = hexadecimal ? 3 : 2;
        const auto digits = readDigits(text.substr(start), hexadecimal);
        const std::size_t end = digits ? start + digits->end : 0;
        if (!digits || text.substr(end, 1) != ";" || !isXmlCharacter(digits->value))
            return std::nullopt;
        return Reference{end + 1, writeUtf8(digits->value, decoded)};
    }
    static constexpr struct {
        std::string_view name;
        char character;
    } kEntities[] = {{"quot;", '"'}, {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"apos;", '\''}};
    for (const auto& entity : kEntities) {
        if (text.substr(1, entity.name.size()) == entity.name) {
            decoded[0] = entity.character;
            return Reference{entity.name.size() + 1, 1};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> decodeCharacterDataInPlace(char* text, std::size_t size) {
    const char* in = text;
    const char* const end = text + size;
    char* out = text;
    while (in < end) {
        // A run of characters that stand for themselves, moved down by what references saved.
        const char* const run = in;
        while (in < end && (byteOf(*in) == Byte::Plain || byteOf(*in) == Byte::Markup))
            ++in;
        if (out != run)
            std::memmove(out, run, static_cast<std::size_t>(in - run));
        out += in - run;
        if (in == end)
            break;
        if (byteOf(*in) == Byte::Refused)
            return std::nullopt;
        char decoded[4];
        const auto reference =
            readReference(std::string_view(in, static_cast<std::size_t>(end - in)), decoded);
        if (!reference)
            return std::nullopt;
        std::memcpy(out, decoded, reference->decodedLength);
        out += reference->decodedLength;
        in += reference->length;
    }
    return static_cast<std::size_t>(out - text);
}

bool isXmlCdata(std::string_view text) {
    for (const char c : text) {
        if (byteOf(c) == Byte::Refused)
            return false;
    }
    return true;
}

bool isXmlAttributeValue(std::string_view value) {
    char decoded[4];
    for (std::size_t i = 0; i < value.size();) {
        switch (byteOf(value[i])) {
        case Byte::Plain:
            ++i;
            break;
        case Byte::Reference: {
            const auto reference = readReference(value.substr(i), decoded);
            if (!reference)
                return false;
            i += reference->length;
            break;
        }
        case Byte::Refused:
        case Byte::Markup:
            return false;
        }
    }
    return true;
}

} // namespace net
