/*
 * Tests XmlParser's events through a delegate that logs them as text: names kept as written,
 * entities and CDATA decoded, document types refused, and broken input failing with an error text.
 * Also covered are the nesting bound, aborting from a callback, and documents larger than one
 * chunk.
 */
#include "platform/net/XmlParser.h"

#include <gtest/gtest.h>

namespace {

// Writes the events as text: "<name attr=value>", the characters, "</name>".
class EventLog final : public net::XmlParserDelegate {
public:
    void didStartElement(const std::string& name, const std::vector<net::XmlAttribute>& attributes) override {
        // Attribute values are logged unquoted, so the expected logs show name=value.
        log += "<" + name;
        for (const auto& attribute : attributes)
            log += " " + attribute.name + "=" + attribute.value;
        log += ">";
    }
    void foundCharacters(std::string_view text) override { log += text; }
    void didEndElement(const std::string& name) override { log += "</" + name + ">"; }

    std::string log;
};

TEST(XmlParser, ReportsNamesAsWrittenWithoutNamespaceProcessing) {
    EventLog events;
    net::XmlParser parser(events);
    ASSERT_TRUE(parser.parse(R"(<s:A xmlns:s="urn:x"><b:R xmlns:b="urn:y">1 &lt; 2 &amp; &quot;q&quot;</b:R>)"
                             R"(<C><![CDATA[<raw>]]></C></s:A>)"));
    // The xmlns declarations come through as plain attributes and the prefixes stay in the names;
    // the CDATA content arrives as text, not as markup.
    EXPECT_EQ(events.log, R"(<s:A xmlns:s=urn:x><b:R xmlns:b=urn:y>1 < 2 & "q"</b:R><C><raw></C></s:A>)");
}

TEST(XmlParser, RefusesDocumentTypesSoThatNoEntityIsDeclaredOrLoaded) {
    const char* documents[] = {
        // An entity expansion bomb.
        R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><r>&b;</r>)",
        // An external entity.
        R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)",
        R"(<!DOCTYPE r SYSTEM "http://127.0.0.1:1/r.dtd"><r/>)",
    };
    for (const char* document : documents) {
        EventLog events;
        net::XmlParser parser(events);
        // The refusal must come before any event, so the log stays empty.
        EXPECT_FALSE(parser.parse(document)) << document;
        EXPECT_EQ(events.log, "") << document;
    }
}

TEST(XmlParser, UndeclaredEntitiesAndBrokenDocumentsFail) {
    for (const char* document : {"<r>&x;</r>", "<r><a></r>", "", "not xml", "<r>"}) {
        EventLog events;
        net::XmlParser parser(events);
        EXPECT_FALSE(parser.parse(document)) << document;
        // Each failure, the empty document included, leaves an error text.
        EXPECT_FALSE(parser.errorText().empty()) << document;
    }
}

TEST(XmlParser, StopsPastTheNestingBound) {
    auto nested = [](std::size_t depth) {
        std::string document;
        for (std::size_t i = 0; i < depth; ++i)
            document += "<a>";
        for (std::size_t i = 0; i < depth; ++i)
            document += "</a>";
        return document;
    };
    EventLog events;
    net::XmlParser parser(events);
    // One parser serves all three parses: exactly kMaxDepth levels pass, one more fails, and so
    // does a depth of 100000.
    EXPECT_TRUE(parser.parse(nested(net::XmlParser::kMaxDepth)));
    EXPECT_FALSE(parser.parse(nested(net::XmlParser::kMaxDepth + 1)));
    EXPECT_FALSE(parser.parse(nested(100000)));
}

TEST(XmlParser, ADelegateCanAbortAndNothingFollows) {
    struct StopAtB final : net::XmlParserDelegate {
        net::XmlParser* parser = nullptr;
        std::string seen;
        void didStartElement(const std::string& name, const std::vector<net::XmlAttribute>&) override {
            seen += name;
            // Aborting inside the start of b makes parse() return false and reports nothing after
            // it, so c is never seen.
            if (name == "b")
                parser->abortParsing();
        }
    } events;
    net::XmlParser parser(events);
    events.parser = &parser;
    EXPECT_FALSE(parser.parse("<a><b/><c/></a>"));
    EXPECT_TRUE(parser.wasAborted());
    EXPECT_EQ(events.seen, "ab");
}

TEST(XmlParser, ParsesDocumentsLargerThanOneChunk) {
    std::string document = "<r>" + std::string(3 << 20, 'x') + "</r>";
    struct Count final : net::XmlParserDelegate {
        std::size_t characters = 0;
        // The characters may come in several calls, so their sizes are summed; 3 << 20 is 3145728.
        void foundCharacters(std::string_view text) override { characters += text.size(); }
    } events;
    net::XmlParser parser(events);
    EXPECT_TRUE(parser.parse(document));
    EXPECT_EQ(events.characters, std::size_t{3} << 20);
}

} // namespace
