#pragma once

#include "platform/net/XmlParser.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// The elements and text of a document in document order, as a whole-document reader reports them.
// Names are as written (no namespace processing); text arrives with the five standard entities and
// character references decoded.
class XmlTreeEvents {
public:
    virtual ~XmlTreeEvents() = default;
    // Answer false to stop the reading: nothing further is reported.
    virtual bool didStartElement(std::string_view name) = 0;
    virtual bool foundCharacters(std::string_view text) = 0;
    virtual bool didEndElement(std::string_view name) = 0;
};

// Reads a document from the network whole, in place (pugixml), then reports it: far cheaper than an
// event parser's callbacks on a reply dense with entities. The same limits as XmlParser: a document
// type declaration is refused (no entity is ever declared or loaded, none is expanded beyond the five
// standard ones), processing instructions are skipped, and nesting past kMaxDepth stops the reading.
// The tree it builds is bounded too (kMaxTreeBytes), so a small document dense with markup cannot
// fill the memory. The document is read as UTF-8.
//
// A document that breaks off or is malformed is reported up to the break, except the end of the
// elements still open there: an element counts as ended only when the reader saw its end.
// One object per parse, on any thread.
class XmlTreeReader {
public:
    static constexpr std::size_t kMaxDepth = XmlParser::kMaxDepth;
    static constexpr std::size_t kMaxTreeBytes = std::size_t{64} << 20;

    // Answers whether the whole document was read without an error and without being stopped.
    static bool read(std::string_view document, XmlTreeEvents& events);
};

} // namespace net
