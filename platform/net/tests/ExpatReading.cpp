/*
 * Runs expat over a document and feeds the same XmlReaderEvents interface that XmlReader::read
 * feeds, so the two readers can be compared. ExpatEvents bridges expat's C callbacks to an events
 * object. It stops the parse past XmlReader's depth or attribute limits, when a callback returns
 * false, or at any doctype. Recorder counts started and ended elements, gathers all text, and
 * gathers the text of the first element with a given name. differenceFromExpat records one
 * document with both readers and describes the first way the records differ, or gives nothing when
 * they agree.
 */
#include "platform/net/tests/ExpatReading.h"

#include <expat.h>
#include <memory>

namespace net::testing {
namespace {

// Per-parse state handed to expat as user data. Each static callback recovers it through of.
struct ExpatEvents {
    XML_Parser parser = nullptr;
    XmlReaderEvents& events;
    // Counts the elements open now; the root is at depth 1.
    std::size_t depth = 0;
    // Set on any stop of ours, so readWithExpat reports failure whatever XML_Parse returned.
    bool stopped = false;

    void stop() {
        stopped = true;
        // XML_FALSE makes the stop final, not resumable.
        XML_StopParser(parser, XML_FALSE);
    }

    static ExpatEvents& of(void* data) { return *static_cast<ExpatEvents*>(data); }

    static void startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
        ExpatEvents& self = of(data);
        std::size_t count = 0;
        // Expat's attributes come as name, value pairs ended by a null, so names sit at even
        // indices: {"a","1","b","2",null} counts 2.
        while (attributes[2 * count] != nullptr)
            ++count;
        // The short-circuit means didStartElement is not called once a limit is passed.
        if (++self.depth > XmlReader::kMaxDepth || count > XmlReader::kMaxAttributes ||
            !self.events.didStartElement(name))
            self.stop();
    }
    static void endElement(void* data, const XML_Char* name) {
        ExpatEvents& self = of(data);
        --self.depth;
        if (!self.events.didEndElement(name))
            self.stop();
    }
    static void characters(void* data, const XML_Char* text, int length) {
        ExpatEvents& self = of(data);
        if (!self.events.foundCharacters(std::string_view(text, static_cast<std::size_t>(length))))
            self.stop();
    }
    // A doctype of any kind stops the parse, so no document with a DTD is read whole.
    static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        of(data).stop();
    }
};

class Recorder final : public XmlReaderEvents {
public:
    explicit Recorder(std::string_view resultElement) : resultElement_(resultElement) {}

    bool didStartElement(std::string_view name) override {
        ++record.started;
        // Only the first element with the result name counts. Later ones are ignored once
        // resultStarted is set.
        if (!record.resultStarted && name == resultElement_) {
            record.resultStarted = true;
            inResult_ = true;
        }
        return true;
    }
    bool foundCharacters(std::string_view text) override {
        record.text.append(text);
        // inResult_ stays set through nested children, so their text joins the result.
        if (inResult_)
            record.resultText.append(text);
        return true;
    }
    bool didEndElement(std::string_view name) override {
        ++record.ended;
        // The result ends at the first closing tag with its name, even a nested one.
        if (inResult_ && name == resultElement_) {
            inResult_ = false;
            record.resultEnded = true;
        }
        return true;
    }

    XmlReadingRecord record;

private:
    // A view, so the caller's name must outlive the Recorder.
    std::string_view resultElement_;
    bool inResult_ = false;
};

} // namespace

bool readWithExpat(std::string_view document, XmlReaderEvents& events) {
    // The deleter frees the parser on every return path.
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                         XML_ParserFree);
    if (!parser)
        return false;
    // The state lives on the stack and outlives the parse, which finishes within this call.
    ExpatEvents state{parser.get(), events};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &ExpatEvents::startElement, &ExpatEvents::endElement);
    XML_SetCharacterDataHandler(parser.get(), &ExpatEvents::characters);
    XML_SetStartDoctypeDeclHandler(parser.get(), &ExpatEvents::doctype);
    // Parameter entities are never parsed.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    // XML_TRUE marks this as the final chunk, so the whole document goes in one call.
    const bool parsed = XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()),
                                  XML_TRUE) == XML_STATUS_OK;
    return parsed && !state.stopped;
}

XmlReadingRecord recordReader(std::string_view document, std::string_view resultElement) {
    Recorder recorder(resultElement);
    recorder.record.whole = XmlReader::read(document, recorder);
    return recorder.record;
}

XmlReadingRecord recordExpat(std::string_view document, std::string_view resultElement) {
    Recorder recorder(resultElement);
    recorder.record.whole = readWithExpat(document, recorder);
    return recorder.record;
}

std::optional<std::string> differenceFromExpat(std::string_view document, std::string_view resultElement) {
    const XmlReadingRecord ours = recordReader(document, resultElement);
    const XmlReadingRecord expat = recordExpat(document, resultElement);
    const auto counts = [](const XmlReadingRecord& record) {
        return std::to_string(record.started) + " started, " + std::to_string(record.ended) + " ended";
    };
    // Checks run in order: completeness, then counts, then text. Text is compared only when both
    // read the document whole, since a cut-short parse may stop at different points.
    if (ours.whole != expat.whole)
        return std::string(ours.whole ? "the reader read it whole, expat did not"
                                      : "expat read it whole, the reader did not");
    if (ours.started != expat.started || ours.ended != expat.ended)
        return "the reader: " + counts(ours) + "; expat: " + counts(expat);
    if (ours.whole && ours.text != expat.text)
        return "the text differs: [" + ours.text + "] against [" + expat.text + "]";
    if (ours.resultStarted != expat.resultStarted || ours.resultEnded != expat.resultEnded)
        return std::string("the result element ") + (ours.resultEnded ? "ended" : "did not end") +
               " for the reader, " + (expat.resultEnded ? "ended" : "did not end") + " for expat";
    if (ours.resultEnded && ours.resultText != expat.resultText)
        return "the result differs: [" + ours.resultText + "] against [" + expat.resultText + "]";
    return std::nullopt;
}

} // namespace net::testing
