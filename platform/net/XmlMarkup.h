#pragma once

namespace net {

// The markup of a document read as XML reads it. Each answers where what starts at `at` ends, or
// null when it does not end before `end` or XML refuses it.

// White space: space, tab, line feed, carriage return.
constexpr bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Past the name that starts at `at`; `at` itself when no name starts there.
const char* pastXmlName(const char* at, const char* end);
// Past the characters from `at` on that may stand in a name after its first.
const char* pastXmlNameCharacters(const char* at, const char* end);

// Past the comment whose "<!--" is at `at`: no "--" inside, none at its end but the closing one.
const char* pastXmlComment(const char* at, const char* end);

// Past the processing instruction whose "<?" is at `at`: a target that is a name but not "xml" in
// any case, then "?>" or white space and any text up to the first "?>".
const char* pastXmlProcessingInstruction(const char* at, const char* end);

// Whether what starts at `at` is an XML declaration rather than an instruction: "<?xml" followed by
// no further character of a name.
bool isXmlDeclaration(const char* at, const char* end);

// Past the XML declaration at `at`: "<?xml", its version (letters, digits, ".", "_" and "-"), then
// optionally its encoding (a letter, then the same) and whether it stands alone ("yes" or "no"), in
// that order, each after white space and written name="value" or name='value', then "?>". The
// encoding it names is not used: a document from the network is read as UTF-8.
const char* pastXmlDeclaration(const char* at, const char* end);

} // namespace net
