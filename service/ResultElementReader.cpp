#include "service/ResultElementReader.h"

#include "platform/net/XmlParser.h"

namespace {

class ResultElementEvents final : public net::XmlParserDelegate {
public:
    ResultElementEvents(const std::string& resultElement, ResultElementReader::Outcome& outcome)
        : resultElement_(resultElement), outcome_(outcome) {}

    void setParser(net::XmlParser& parser) { parser_ = &parser; }

    void didStartElement(const std::string& name, const std::vector<net::XmlAttribute>&) override {
        if (name == resultElement_)
            outcome_.soapResults = std::string();
    }

    void foundCharacters(std::string_view text) override {
        if (outcome_.soapResults)
            outcome_.soapResults->append(text);
    }

    void didEndElement(const std::string& name) override {
        if (name != resultElement_ || !outcome_.soapResults)
            return;
        outcome_.complete = true;
        parser_->abortParsing(); // the request ends here, once
    }

private:
    const std::string& resultElement_;
    ResultElementReader::Outcome& outcome_;
    net::XmlParser* parser_ = nullptr;
};

} // namespace

ResultElementReader::Outcome ResultElementReader::read(std::string_view document,
                                                       const std::string& resultElement) {
    Outcome outcome;
    ResultElementEvents events(resultElement, outcome);
    net::XmlParser parser(events);
    events.setParser(parser);
    parser.parse(document);
    return outcome;
}
