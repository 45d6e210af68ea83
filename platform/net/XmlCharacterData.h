#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace net {

// The character data of a document read as XML reads it, for a parser that leaves references and
// characters unchecked (pugixml). XML refuses a reference that is neither one of the five standard
// entities (no other is ever declared: a document type is refused) nor a character reference to a
// character XML allows (tab, line feed, carriage return, and from U+0020 on but the surrogates,
// U+FFFE and U+FFFF); a "&" that starts no reference; a control character written as it is; "]]>"
// in an element's text; and a "<" inside an attribute value. Characters past U+007F written as they are go unchecked.

// Decodes the references of an element's text where it lies; answers the decoded length, or
// nothing when XML refuses the text.
std::optional<std::size_t> decodeCharacterDataInPlace(char* text, std::size_t size);

// Whether XML takes the text of a CDATA section, which holds no references.
bool isXmlCdata(std::string_view text);

// Whether XML takes the value of an attribute, as written between its quotes.
bool isXmlAttributeValue(std::string_view value);

} // namespace net
