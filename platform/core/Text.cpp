/*
 * Gives one strict UTF-8 reader, nextCharacter, to utf16Length, utf16Prefix and isValidUtf8, so
 * all three agree on what a character is and how many UTF-16 units it counts. The rest of the file
 * is stand-alone helpers: hex conversion, an MD5 digest, lenient number reading in the C locale,
 * number formatting, and split, join and trim. The only state shared between calls is the cached C
 * locale and the MD5 sine table, both built once on first use.
 */
#include "platform/core/Text.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace core {

namespace {

// How many bytes one step consumes and how many UTF-16 units it counts for.
struct Utf8Step {
    std::size_t bytes;
    std::size_t units;
};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One character from the start of text: a well-formed sequence counts as one or two UTF-16 units,
// any other byte as one unit on its own.
Utf8Step nextCharacter(std::string_view text) {
    // Reads text[0] without checking, so text must not be empty; every caller loops only while
    // text remains.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    // Lead bytes narrow this range: E0 80 80, an overlong form, fails the A0 lower bound, and the
    // E0 is then counted as a stray byte.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead < 0x80) {
        return {1, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return {1, 1};
    }
    // A sequence cut off by the end of the text counts its lead alone; the bytes after it are then
    // taken one by one as strays.
    if (text.size() < length)
        return {1, 1};
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high)
        return {1, 1};
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            return {1, 1};
    }
    // Four-byte sequences encode characters above U+FFFF, which need a surrogate pair: F0 9F 98 80
    // gives {4, 2}.
    return {length, length == 4 ? 2u : 1u};
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text, std::size_t at = 0) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

locale_t cLocale() {
    // A function-local static, so newlocale runs once and every later call reuses the same handle.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

} // namespace

// Example: "a", then C3 A9, then F0 9F 98 80 gives 1 + 1 + 2 = 4 units; a stray byte still counts
// as one unit.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    while (!utf8.empty()) {
        const Utf8Step step = nextCharacter(utf8);
        units += step.units;
        utf8.remove_prefix(step.bytes);
    }
    return units;
}

// Unlike nextCharacter, this reads only bit patterns: C0 gives 2 here, although nextCharacter
// rejects it as a lead.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// Answers 0 for empty text, and the whole size for text made only of continuation bytes.
std::size_t lastCharacterBytes(std::string_view text) {
    std::size_t at = text.size();
    while (at > 0) {
        --at;
        if (!isContinuation(static_cast<unsigned char>(text[at])))
            break;
    }
    return text.size() - at;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Step step = nextCharacter(text);
        // A one-byte step over a non-ASCII byte is how nextCharacter reports a rejected byte.
        if (step.bytes == 1 && static_cast<unsigned char>(text[0]) >= 0x80)
            return false;
        text.remove_prefix(step.bytes);
    }
    return true;
}

std::string utf16Prefix(std::string_view utf8, std::size_t maxUnits) {
    std::size_t bytes = 0;
    std::size_t units = 0;
    while (bytes < utf8.size()) {
        const Utf8Step step = nextCharacter(utf8.substr(bytes));
        // Stops before a character would go past the limit: with maxUnits 1, a text starting with
        // a four-byte character yields an empty string rather than half a surrogate pair.
        if (units + step.units > maxUnits)
            break;
        units += step.units;
        bytes += step.bytes;
    }
    return std::string(utf8.substr(0, bytes));
}

std::string hexText(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> bytesFromHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// MD5 as RFC 1321 gives it: a few lines instead of a cryptography library whose thousands of symbols
// every start would bind for the sake of one digest.
std::string md5Hex(std::string_view bytes) {
    // The integer parts of |sin(i + 1)| * 2^32.
    static const std::array<std::uint32_t, 64> kSines = [] {
        std::array<std::uint32_t, 64> sines{};
        for (std::size_t i = 0; i < sines.size(); ++i)
            sines[i] = static_cast<std::uint32_t>(
                std::floor(std::abs(std::sin(static_cast<double>(i + 1))) * 0x1p32));
        return sines;
    }();
    static constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9,  14, 20,
                                                    4, 11, 16, 23, 6, 10, 15, 21};

    // The message, a one bit, zeros up to 56 bytes of the last block, and the length in bits.
    std::string message(bytes);
    message.push_back(static_cast<char>(0x80));
    // After the 0x80 byte the message has n + 1 bytes; this pads it to 56 mod 64. For n = 0, 55
    // zeros give 56, plus the 8 length bytes, one 64-byte block. For n = 56, 63 zeros give 120, so
    // two blocks.
    message.append((119 - bytes.size() % 64) % 64, '\0');
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    // The bit length is appended little-endian, low byte first.
    for (int i = 0; i < 8; ++i)
        message.push_back(static_cast<char>(bits >> (8 * i)));

    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::array<std::uint32_t, 16> words{};
        // Each block is read as sixteen little-endian 32-bit words.
        for (std::size_t i = 0; i < 64; ++i)
            words[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(message[block + i]))
                            << (8 * (i % 4));
        auto [a, b, c, d] = state;
        for (std::size_t i = 0; i < 64; ++i) {
            std::uint32_t mixed;
            std::size_t word;
            // Each group of 16 steps uses its own mixing function and word order; 5i+1, 3i+5 and
            // 7i are reduced mod 16 below.
            switch (i / 16) {
            case 0:
                mixed = (b & c) | (~b & d);
                word = i;
                break;
            case 1:
                mixed = (d & b) | (~d & c);
                word = 5 * i + 1;
                break;
            case 2:
                mixed = b ^ c ^ d;
                word = 3 * i + 5;
                break;
            default:
                mixed = c ^ (b | ~d);
                word = 7 * i;
                break;
            }
            mixed += a + kSines[i] + words[word % 16];
            a = d;
            d = c;
            c = b;
            // The shift is picked by group (i / 16) and by position within the group of four (i %
            // 4).
            b += std::rotl(mixed, kShifts[i / 16 * 4 + i % 4]);
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
    std::string digest;
    // The four state words are emitted little-endian, as RFC 1321 orders the digest.
    for (const std::uint32_t value : state)
        for (int i = 0; i < 4; ++i)
            digest.push_back(static_cast<char>(value >> (8 * i)));
    return hexText(digest);
}

long long leadingInteger(std::string_view text) {
    std::size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Accumulated as a negative number, whose range is the larger one.
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const int digit = text[at] - '0';
        // Saturates instead of overflowing, because value * 10 - digit stays at or above LLONG_MIN
        // exactly when this test fails. "9223372036854775808" passes it and reaches LLONG_MIN,
        // which is then clamped below.
        if (value < (LLONG_MIN + digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // Negating LLONG_MIN would overflow, so a positive result that large becomes LLONG_MAX.
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

double leadingDouble(std::string_view text) {
    // Scans the number's extent itself, so strtod_l sees only sign, digits, fraction and exponent,
    // never hex, "inf" or "nan".
    const std::size_t start = skipBlanks(text);
    std::size_t at = start;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t digits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        for (; at < text.size() && isDigit(text[at]); ++at)
            ++digits;
    }
    // A sign or point with no digit, such as "-" or ".", reads as 0.
    if (digits == 0)
        return 0.0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        // The exponent is taken only when a digit follows, so "1e" and "1e+" read as 1.
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            at = exponent;
        }
    }
    const std::string number(text.substr(start, at - start));
    // The C locale keeps '.' as the decimal point whatever the process locale is.
    const double value = strtod_l(number.c_str(), nullptr, cLocale());
    // Out-of-range values are clamped to the largest finite double, keeping the sign.
    if (std::isinf(value))
        return value < 0 ? -DBL_MAX : DBL_MAX;
    return value;
}

std::string numberText(double value) {
    char buffer[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double;
    // 64 bytes leave ample room.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // "1" becomes "1.0" so the text still reads as a floating value; "1e+20" already qualifies,
    // and inf and nan are left as they are.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string numberText(long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    // An empty separator would match everywhere, so the whole text is returned as one part.
    if (separator.empty())
        return {std::string(text)};
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        // Adjacent separators give empty parts: "a,,b" splits into "a", "", "b", and "" splits
        // into one empty part.
        const std::size_t found = text.find(separator, from);
        if (found == std::string_view::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, found - from));
        from = found + separator.size();
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

std::string trim(std::string_view text) {
    std::size_t begin = skipBlanks(text);
    std::size_t end = text.size();
    // Trims the same six blank characters that leadingInteger and leadingDouble skip.
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace core
