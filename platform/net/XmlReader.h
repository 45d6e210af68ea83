#pragma once

#include "platform/net/XmlParser.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// The elements and text of a document in document order. Names are as written (no namespace
// processing); text arrives with references decoded and line ends read as line feeds, in one or
// more pieces. Each piece is valid only during its call.
class XmlReaderEvents {
public:
    virtual ~XmlReaderEvents() = default;
    // Answer false to stop the reading: nothing further is reported.
    virtual bool didStartElement(std::string_view name) = 0;
    virtual bool foundCharacters(std::string_view text) = 0;
    virtual bool didEndElement(std::string_view name) = 0;
};

// Reads a document from the network in one pass, as strictly as XML reads it, reporting what it
// holds as it goes, and stops at the first thing XML refuses: everything reported before it stands,
// an element has ended exactly when its end tag (or its empty-element tag) has been read, and text
// is reported up to the character or reference XML refuses. The same limits as XmlParser: a
// document type declaration is refused (so no entity is ever declared or loaded, and none expanded
// beyond the five standard ones), and nesting past kMaxDepth stops the reading, as does a start tag
// with more than kMaxAttributes attributes. It keeps only the names of the open elements and of one
// start tag's attributes, in arrays of those sizes: it allocates nothing. The document is read as UTF-8
// whatever its declaration says. One reading at a time per object of events, on any thread.
class XmlReader {
public:
    static constexpr std::size_t kMaxDepth = XmlParser::kMaxDepth;
    static constexpr std::size_t kMaxAttributes = 256;

    // Each answers whether the whole document was read, well formed to its end, without being stopped.
    // Reads the document where it lies: its text is decoded in place, so its bytes are the reader's
    // from then on.
    static bool readInPlace(std::string& document, XmlReaderEvents& events);
    // Reads a copy of the document.
    static bool read(std::string_view document, XmlReaderEvents& events);
};

} // namespace net
