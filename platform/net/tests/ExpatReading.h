#pragma once

#include "platform/net/XmlReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace net::testing {

// A document read by a conforming XML parser (expat), as the reader must read it: as UTF-8 whatever
// its declaration says, no namespace processing, a document type refused at its start, nesting past
// XmlReader::kMaxDepth stopped, and the same events reported. Answers whether it read the whole
// document well formed and was not stopped. For tests and benchmarks: the application does not link it.
bool readWithExpat(std::string_view document, XmlReaderEvents& events);

// What a reading made of a document: whether it was read whole, how many elements started and ended
// before the reading stopped, its text (compared only when whole), and the first element named as
// a reply's result: whether it started and ended, and its text when it ended.
struct XmlReadingRecord {
    bool whole = false;
    std::size_t started = 0;
    std::size_t ended = 0;
    std::string text;
    bool resultStarted = false;
    bool resultEnded = false;
    std::string resultText;
};

XmlReadingRecord recordReader(std::string_view document, std::string_view resultElement);
XmlReadingRecord recordExpat(std::string_view document, std::string_view resultElement);

// How the reader's reading of the document differs from expat's, or nothing when it does not.
std::optional<std::string> differenceFromExpat(std::string_view document, std::string_view resultElement);

} // namespace net::testing
