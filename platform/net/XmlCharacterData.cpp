#include "platform/net/XmlCharacterData.h"

#include "platform/net/XmlCharacters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace net {
namespace {

// The bytes an element's text passes over as they stand: all but "<" and "&" (markup), "]" (which
// may begin "]]>"), the control characters (tab and line feed stand for themselves, but a carriage
// return does not, and the others are refused) and the bytes of characters past U+007F (checked).
constexpr std::array<bool, 256> kPlainInText = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '<' && c != '&' && c != ']';
    return plain;
}();

// The bytes an attribute value passes over as they stand: ASCII but "<", "&", the quotes and the
// control characters.
constexpr std::array<bool, 256> kPlainInAttributeValue = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '<' && c != '&' && c != '"' && c != '\'';
    return plain;
}();

bool isPlainInText(char c) {
    return kPlainInText[static_cast<unsigned char>(c)];
}

bool isQuote(const char* at, const char* end) {
    return end - at >= 6 && std::memcmp(at, "&quot;", 6) == 0;
}

#if defined(__SSE2__)
// A bit for each of the sixteen bytes that is not plain in text. As signed bytes, the control
// characters and the bytes from 0x80 on are the ones below 0x20.
unsigned unplainBytes(__m128i bytes) {
    const __m128i markup =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')));
    const __m128i other =
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(']')), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(markup, other)));
}
#endif

// Passes over the plain bytes from `in`, moving them down to `out` when the text has already
// shrunk there. Sixteen at a time: where nothing has moved yet only looked at, and where the text is
// sixteen bytes or more behind, copied a block at a time (a block stored at `out` ends before `in`,
// so it overwrites only what has been read).
void passPlainBytes(char*& in, char*& out, char* end) {
#if defined(__SSE2__)
    if (in == out) {
        while (end - in >= 16) {
            const unsigned found = unplainBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
            if (found != 0) {
                in += __builtin_ctz(found);
                out = in;
                return;
            }
            in += 16;
        }
        out = in;
    } else if (in - out >= 16) {
        while (end - in >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            const unsigned found = unplainBytes(bytes);
            if (found == 0) {
                in += 16;
                out += 16;
                continue;
            }
            const int plain = __builtin_ctz(found);
            in += plain;
            out += plain;
            if (!isQuote(in, end))
                return;
            // A reply's JSON text quotes every key and value: most of its references are quotes,
            // decoded here without leaving the blocks.
            *out++ = '"';
            in += 6;
        }
    }
#endif
    while (in < end && isPlainInText(*in))
        *out++ = *in++;
}

// The value of the digits of a character reference, decimal or hexadecimal, from `at`, and where
// they end. A value past U+10FFFF reads as 0x110000.
struct Digits {
    std::uint32_t value = 0;
    const char* end = nullptr;
};

Digits readDigits(const char* at, const char* end, bool hexadecimal) {
    Digits digits{0, at};
    for (; digits.end < end; ++digits.end) {
        const char c = *digits.end;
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
    return digits;
}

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

Reference readCharacterReference(const char* at, const char* end, char* out) {
    const bool hexadecimal = end - at > 2 && at[2] == 'x';
    const char* const first = at + (hexadecimal ? 3 : 2);
    const Digits digits = readDigits(first, end, hexadecimal);
    if (digits.end == first || digits.end == end || *digits.end != ';' || !isXmlCharacter(digits.value))
        return {};
    return {static_cast<std::size_t>(digits.end + 1 - at), writeUtf8(digits.value, out)};
}

bool isEntity(const char* at, const char* end, std::string_view name) {
    return static_cast<std::size_t>(end - at) > name.size() &&
           std::memcmp(at + 1, name.data(), name.size()) == 0;
}

// Copies one character that XML allows, written from 0x80 on; answers its length, 0 when refused.
std::size_t passCharacter(char*& in, char*& out, const char* end) {
    const std::size_t length = xmlCharacterLength(in, end);
    if (out != in)
        std::memmove(out, in, length);
    in += length;
    out += length;
    return length;
}

// A carriage return and a line feed after it, or one alone, read as one line feed.
void passLineEnd(char*& in, char*& out, const char* end) {
    *out++ = '\n';
    in += end - in >= 2 && in[1] == '\n' ? 2 : 1;
}

} // namespace

Reference readReference(const char* at, const char* end, char* out) {
    if (end - at > 1 && at[1] == '#')
        return readCharacterReference(at, end, out);
    const auto entity = [out](char character, std::size_t length) {
        *out = character;
        return Reference{length, 1};
    };
    switch (end - at > 1 ? at[1] : '\0') {
    case 'q':
        return isEntity(at, end, "quot;") ? entity('"', 6) : Reference{};
    case 'a':
        if (isEntity(at, end, "amp;"))
            return entity('&', 5);
        return isEntity(at, end, "apos;") ? entity('\'', 6) : Reference{};
    case 'l':
        return isEntity(at, end, "lt;") ? entity('<', 4) : Reference{};
    case 'g':
        return isEntity(at, end, "gt;") ? entity('>', 4) : Reference{};
    default:
        return {};
    }
}

CharacterData readCharacterData(char* const begin, char* const end) {
    char* in = begin;
    char* out = begin;
    for (;;) {
        passPlainBytes(in, out, end);
        if (in == end || *in == '<')
            return {out, in, false};
        const auto c = static_cast<unsigned char>(*in);
        if (c == '&') {
            if (isQuote(in, end)) {
                *out++ = '"';
                in += 6;
                continue;
            }
            const Reference reference = readReference(in, end, out);
            if (reference.length == 0)
                return {out, in, true};
            in += reference.length;
            out += reference.written;
        } else if (c == ']') {
            if (end - in >= 3 && in[1] == ']' && in[2] == '>')
                return {out, in, true};
            *out++ = *in++;
        } else if (c == '\r') {
            passLineEnd(in, out, end);
        } else if (c == '\t' || c == '\n') {
            *out++ = *in++;
        } else if (c < 0x20 || passCharacter(in, out, end) == 0) {
            return {out, in, true};
        }
    }
}

CharacterData readCdataSection(char* const begin, char* const end) {
    char* in = begin;
    char* out = begin;
    while (in < end) {
        const auto c = static_cast<unsigned char>(*in);
        if (c == ']' && end - in >= 3 && in[1] == ']' && in[2] == '>')
            return {out, in, false};
        if (c == '\r') {
            passLineEnd(in, out, end);
        } else if (c >= 0x80) {
            if (passCharacter(in, out, end) == 0)
                return {out, in, true};
        } else if (c < 0x20 && c != '\t' && c != '\n') {
            return {out, in, true};
        } else {
            *out++ = *in++;
        }
    }
    return {out, in, true};
}

const char* pastAttributeValue(const char* at, const char* end) {
    const char quote = *at;
    char decoded[4];
    for (const char* in = at + 1; in < end;) {
        const auto c = static_cast<unsigned char>(*in);
        if (kPlainInAttributeValue[c]) {
            ++in;
            continue;
        }
        if (c == static_cast<unsigned char>(quote))
            return in + 1;
        std::size_t length = 1;
        if (c == '&')
            length = readReference(in, end, decoded).length;
        else if (c >= 0x80)
            length = xmlCharacterLength(in, end);
        else if (c == '<' || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            length = 0;
        if (length == 0)
            return nullptr;
        in += length;
    }
    return nullptr;
}

const char* nextCharacterOf(const char* at, const char* end, char wanted) {
    for (const char* in = at; in < end;) {
        const auto c = static_cast<unsigned char>(*in);
        if (c == static_cast<unsigned char>(wanted))
            return in;
        std::size_t length = 1;
        if (c >= 0x80)
            length = xmlCharacterLength(in, end);
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            length = 0;
        if (length == 0)
            return nullptr;
        in += length;
    }
    return nullptr;
}

} // namespace net
