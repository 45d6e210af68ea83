/*
 * Pulls the result text out of a reply by feeding the document to net::XmlReader with an events
 * object that writes into an Outcome. A start of the named element opens the text, character data
 * is appended while the text is open, and the element's end marks it complete and stops the read.
 */
#include "service/ResultElementReader.h"

#include "platform/net/XmlReader.h"

namespace {

class ResultElementEvents final : public net::XmlReaderEvents {
public:
    ResultElementEvents(std::string_view resultElement, ResultElementReader::Outcome& outcome)
        : resultElement_(resultElement), outcome_(outcome) {}

    bool didStartElement(std::string_view name) override {
        // A repeated start of the same name before its end empties the text again.
        if (name == resultElement_)
            outcome_.soapResults = std::string();
        return true;
    }

    bool foundCharacters(std::string_view text) override {
        // Character data inside child elements of the result element is appended as well.
        if (outcome_.soapResults)
            outcome_.soapResults->append(text);
        return true;
    }

    bool didEndElement(std::string_view name) override {
        // The end of another element, or one that comes before the result element started, lets
        // the read go on.
        if (name != resultElement_ || !outcome_.soapResults)
            return true;
        outcome_.complete = true;
        return false; // the request ends here, once
    }

private:
    std::string_view resultElement_;
    ResultElementReader::Outcome& outcome_;
};

} // namespace

ResultElementReader::Outcome ResultElementReader::read(std::string_view document,
                                                       const std::string& resultElement) {
    // Copied because readInPlace uses up the bytes it reads.
    std::string copy(document);
    return readInPlace(copy, resultElement);
}

ResultElementReader::Outcome ResultElementReader::readInPlace(std::string& document,
                                                              const std::string& resultElement) {
    Outcome outcome;
    ResultElementEvents events(resultElement, outcome);
    // The reader's own return is not used; the outcome is whatever the events wrote.
    net::XmlReader::readInPlace(document, events);
    return outcome;
}
