#pragma once

#include "platform/net/XmlParserDelegate.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// A synchronous XML event parser (expat) for documents from the network: no namespace processing,
// no document type declaration (a document with one is refused, so no entity can be declared or
// loaded from outside), and a bound on element nesting, past which the parse stops with an error.
class XmlParser {
public:
    static constexpr std::size_t kMaxDepth = 256;

    explicit XmlParser(XmlParserDelegate& delegate) : delegate_(delegate) {}

    // Parses the whole document, reporting events to the delegate. Answers whether the document was
    // read to its end without an error and without being aborted.
    bool parse(std::string_view document);
    // Called from a delegate's event: no further event is reported and parse() answers false.
    void abortParsing();
    bool wasAborted() const { return aborted_; }
    // What stopped the last parse; empty when it succeeded.
    const std::string& errorText() const { return errorText_; }

private:
    struct Callbacks;

    XmlParserDelegate& delegate_;
    void* parser_ = nullptr; // the expat parser while parse() runs
    std::size_t depth_ = 0;
    bool aborted_ = false;
    std::string errorText_;
};

} // namespace net
