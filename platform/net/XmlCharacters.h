#pragma once

#include <cstddef>
#include <cstdint>

namespace net {

// The characters of XML, as a document from the network is read: UTF-8 whatever its declaration
// says, each character one XML allows, names made of XML's name characters.

// Whether XML allows the character in a document: tab, line feed, carriage return, and from U+0020
// on but the surrogates, U+FFFE and U+FFFF.
constexpr bool isXmlCharacter(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The length of the character that starts at `at` (a byte from 0x80 on), when it is written in
// UTF-8 as the shortest form allows, before `end`, and is one XML allows; 0 otherwise.
std::size_t xmlCharacterLength(const char* at, const char* end);

// One character read from UTF-8 text: its code and length (0 when the bytes are no character XML
// allows, written as UTF-8 allows).
struct XmlCharacter {
    std::uint32_t code = 0;
    std::size_t length = 0;
};
XmlCharacter readXmlCharacter(const char* at, const char* end);

// Whether a character may start a name, or stand in one after its first, as XML 1.0 up to its fourth
// edition lists them (its Appendix B; the fifth edition widened them, and conforming parsers still
// read the older list): the ASCII letters, "_" and ":" and the letters of Appendix B start one;
// digits, ".", "-" and the combining characters, digits and extenders of Appendix B follow. No
// character past U+FFFF is one.
bool isXmlNameStart(std::uint32_t code);
bool isXmlNameCharacter(std::uint32_t code);

} // namespace net
