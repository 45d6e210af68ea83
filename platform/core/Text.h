#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Lengths and truncation counted in UTF-16 code units, as phone platforms count characters.
std::size_t utf16Length(std::string_view utf8);
// The longest prefix of at most maxUnits UTF-16 units that does not split a character.
std::string utf16Prefix(std::string_view utf8, std::size_t maxUnits);

// The length of the UTF-8 sequence a lead byte starts, read from its bit pattern alone (lenient: the
// bytes after it are not checked); 1 for a byte that starts no sequence.
std::size_t utf8SequenceLength(unsigned char lead);
// The bytes of the last character: back to the nearest byte that is not a continuation byte, or to
// the start of the text.
std::size_t lastCharacterBytes(std::string_view text);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// Lowercase hexadecimal, two digits per byte, no separators.
std::string hexText(std::string_view bytes);
// The value of one hexadecimal digit of either case; -1 for any other character.
int hexDigitValue(char c);
// The bytes of a hex text; absent when the text has an odd length or a non-hex digit.
std::optional<std::string> bytesFromHex(std::string_view hex);

// The MD5 digest as 32 lowercase hexadecimal digits.
std::string md5Hex(std::string_view bytes);

// The platform's lenient readings: leading blanks, an optional sign, digits up to the first
// non-digit; 0 when there are none.
long long leadingInteger(std::string_view text);
double leadingDouble(std::string_view text);

// Integers as decimal digits; other numbers in the shortest text that reads back the same, with a
// point, in the C locale.
std::string numberText(double value);
std::string numberText(long long value);

std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string trim(std::string_view text);

} // namespace core
