#pragma once

#include "platform/net/XmlParser.h"

#include <cstddef>
#include <functional>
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
// A document that breaks off or is malformed is reported up to the break. An element counts as
// ended exactly when its end was read: its end tag (or its empty-element tag) complete before the
// break. The elements still open there never end. What XML refuses and pugixml passes is a break
// too: in character data and attribute values (XmlCharacterData), the reading stops before the text,
// or before the element whose start tag holds the attribute (or an attribute named twice); in a
// comment, before the comment; an XML declaration inside an element breaks the parse there; and
// text or a misplaced declaration before the root element (XmlMarkup) means nothing is reported.
// One object per parse, on any thread.
class XmlTreeReader {
public:
    static constexpr std::size_t kMaxDepth = XmlParser::kMaxDepth;
    static constexpr std::size_t kMaxTreeBytes = std::size_t{64} << 20;

    // Gives the document's text as it was before it was read in place; the text stays valid until
    // the reading returns.
    using OriginalText = std::function<std::string_view()>;

    // Each answers whether the whole document was read without an error and without being stopped.
    // Reads a copy of the document.
    static bool read(std::string_view document, XmlTreeEvents& events);
    // Reads the document where it lies: its bytes are the reader's from then on (what they hold
    // afterwards is no longer the text). Only a document that does not read whole is read again, from
    // its original text, to tell which elements ended before the break.
    static bool readInPlace(std::string& document, XmlTreeEvents& events, const OriginalText& original);
};

} // namespace net
