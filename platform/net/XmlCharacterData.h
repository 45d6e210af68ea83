#pragma once

#include <cstddef>

namespace net {

// The character data of a document read as XML reads it: every character one XML allows, written
// in UTF-8 as it allows; the five standard entities (no other is ever declared: a document type is
// refused) and character references to characters XML allows; no "]]>" in an element's text; line
// ends (CR LF, or CR alone) read as a line feed.

// What reading a stretch of character data found. Its decoded text lies from where the stretch
// began to `textEnd`; `stop` is where the reading stopped, and `refused` tells whether XML refuses
// what stands there (the text before it is still the document's).
struct CharacterData {
    char* textEnd = nullptr;
    char* stop = nullptr;
    bool refused = false;
};

// Reads an element's text from `begin` up to the next "<" or to `end`, checks it and decodes it
// where it lies: references by their characters, line ends by a line feed. Runs of characters that
// need neither are passed over sixteen bytes at a time.
CharacterData readCharacterData(char* begin, char* end);

// Reads the text of a CDATA section from `begin` (past its "<![CDATA[") up to its "]]>", where it
// stops; line ends are decoded, nothing else. Reaching `end` first is refused.
CharacterData readCdataSection(char* begin, char* end);

// A reference read: how long it is (zero when XML refuses it) and how many bytes the character it
// stands for takes in UTF-8, written where the caller asked (at most four, never more than the
// reference is long).
struct Reference {
    std::size_t length = 0;
    std::size_t written = 0;
};
Reference readReference(const char* at, const char* end, char* out);

// Past the attribute value whose opening quote is at `at`, or null when it does not end before
// `end` or XML refuses it (a "<", a reference it refuses, a character it does not allow).
const char* pastAttributeValue(const char* at, const char* end);

// The first `wanted` byte from `at` on, every character before it one XML allows; null when a
// character before it is not, or when none comes before `end`. For the text of comments and
// processing instructions, which hold no references.
const char* nextCharacterOf(const char* at, const char* end, char wanted);

} // namespace net
