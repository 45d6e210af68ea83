/*
 * Runs expat over a document held in memory and forwards its elements and text to a delegate.
 * parse creates a new expat parser on each call, points its user data at this object and routes
 * expat's callbacks through Callbacks, which can stop expat and keep the first reason given. The
 * document is fed in chunks of at most one MiB. Nesting depth is bounded, and a document type
 * declaration stops the parse; abortParsing acts only while parse holds a parser.
 */
#include "platform/net/XmlParser.h"

#include <algorithm>
#include <expat.h>
#include <memory>

namespace net {

namespace {

// Chunks keep each XML_Parse length within an int. A 3 MiB document is fed in three calls, and
// only the third is marked final.
constexpr std::size_t kParseChunk = std::size_t{1} << 20;

XML_Parser expat(void* parser) {
    return static_cast<XML_Parser>(parser);
}

} // namespace

struct XmlParser::Callbacks {
    static XmlParser& self(void* userData) { return *static_cast<XmlParser*>(userData); }

    static void stop(XmlParser& parser, std::string reason) {
        // Only the first reason is kept, so a later abort does not hide the error that stopped the
        // parse.
        if (parser.errorText_.empty())
            parser.errorText_ = std::move(reason);
        XML_StopParser(expat(parser.parser_), XML_FALSE);
    }

    static void startElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
        XmlParser& parser = self(userData);
        // The depth counts this element before the test: with kMaxDepth elements open, the next
        // one stops the parse.
        if (++parser.depth_ > kMaxDepth) {
            stop(parser, "elements nested too deeply");
            return;
        }
        std::vector<XmlAttribute> list;
        // expat lists the attributes as name and value pairs, ending at a null name.
        for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2)
            list.push_back({pair[0], pair[1]});
        parser.delegate_.didStartElement(name, list);
    }

    static void endElement(void* userData, const XML_Char* name) {
        XmlParser& parser = self(userData);
        --parser.depth_;
        parser.delegate_.didEndElement(name);
    }

    static void characters(void* userData, const XML_Char* text, int length) {
        self(userData).delegate_.foundCharacters(std::string_view(text, static_cast<std::size_t>(length)));
    }

    static void doctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        stop(self(userData), "a document type declaration is not accepted");
    }
};

bool XmlParser::parse(std::string_view document) {
    // The expat parser is freed on every return from parse, which is why parser_ is cleared before
    // leaving.
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                         XML_ParserFree);
    if (!parser) {
        errorText_ = "out of memory";
        return false;
    }
    parser_ = parser.get();
    depth_ = 0;
    aborted_ = false;
    errorText_.clear();
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), &Callbacks::startElement, &Callbacks::endElement);
    XML_SetCharacterDataHandler(parser.get(), &Callbacks::characters);
    XML_SetStartDoctypeDeclHandler(parser.get(), &Callbacks::doctype);
    // Parameter entities are never read; a document type is stopped as soon as it starts anyway.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    bool ok = true;
    std::size_t offset = 0;
    do {
        // An empty document still runs the loop once, with length 0 and last true, so expat
        // reports the missing root element.
        const std::size_t length = std::min(kParseChunk, document.size() - offset);
        const bool last = offset + length == document.size();
        if (XML_Parse(parser.get(), document.data() + offset, static_cast<int>(length),
                      last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += length;
    } while (offset < document.size());

    // A reason set by a callback wins over expat's own error text.
    if (!ok && errorText_.empty())
        errorText_ = XML_ErrorString(XML_GetErrorCode(parser.get()));
    parser_ = nullptr;
    // An abort makes the answer false, whatever XML_Parse returned.
    return ok && !aborted_;
}

void XmlParser::abortParsing() {
    // Outside parse, or when an abort was already asked for, nothing happens.
    if (parser_ == nullptr || aborted_)
        return;
    aborted_ = true;
    Callbacks::stop(*this, "aborted");
}

} // namespace net
