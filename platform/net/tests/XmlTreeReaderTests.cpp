#include "platform/net/XmlTreeReader.h"

#include <gtest/gtest.h>

namespace {

// Writes the events as text: "<name>", the characters in brackets, "</name>".
class EventLog final : public net::XmlTreeEvents {
public:
    bool didStartElement(std::string_view name) override {
        log += "<" + std::string(name) + ">";
        return true;
    }
    bool foundCharacters(std::string_view text) override {
        log += "[" + std::string(text) + "]";
        return true;
    }
    bool didEndElement(std::string_view name) override {
        log += "</" + std::string(name) + ">";
        return name != stopAtEnd;
    }

    std::string log;
    std::string stopAtEnd;
};

std::string nested(std::size_t depth) {
    std::string document;
    for (std::size_t i = 0; i < depth; ++i)
        document += "<a>";
    for (std::size_t i = 0; i < depth; ++i)
        document += "</a>";
    return document;
}

TEST(XmlTreeReader, ReportsNamesAsWrittenAndTextDecodedInDocumentOrder) {
    const struct {
        const char* document;
        const char* events;
    } cases[] = {
        {R"(<s:A xmlns:s="urn:x"><b:R x="1">1 &lt; 2 &amp; &quot;q&quot; &#x4E2D;&#25991;</b:R><C><![CDATA[<raw>&amp;]]></C></s:A>)",
         R"(<s:A><b:R>[1 < 2 & "q" 中文]</b:R><C>[<raw>&amp;]</C></s:A>)"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r>\r\n <a/> <?pi skipped?><!-- note --></r>\n",
         "<r>[\n ]<a></a>[ ]</r>"},
        {"<r>a<b>c</b>d</r>", "<r>[a]<b>[c]</b>[d]</r>"},
    };
    for (const auto& item : cases) {
        EventLog events;
        EXPECT_TRUE(net::XmlTreeReader::read(item.document, events)) << item.document;
        EXPECT_EQ(events.log, item.events) << item.document;
    }
}

TEST(XmlTreeReader, RefusesDocumentTypesSoThatNoEntityIsDeclaredOrLoaded) {
    const char* documents[] = {
        R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><r>&b;</r>)",
        R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)",
        R"(<!DOCTYPE r SYSTEM "http://127.0.0.1:1/r.dtd"><r/>)",
    };
    for (const char* document : documents) {
        EventLog events;
        EXPECT_FALSE(net::XmlTreeReader::read(document, events)) << document;
        EXPECT_EQ(events.log, "") << document;
    }
}

// Reads the document both ways, in place and from a copy; answers the events of each.
struct BothWays {
    bool whole = false;
    std::string events;
    bool wholeInPlace = false;
    std::string eventsInPlace;
    int originalAsked = 0;
};

BothWays readBothWays(const std::string& document) {
    BothWays read;
    EventLog copied;
    read.whole = net::XmlTreeReader::read(document, copied);
    read.events = copied.log;
    EventLog inPlace;
    std::string buffer = document;
    read.wholeInPlace = net::XmlTreeReader::readInPlace(buffer, inPlace, [&]() -> std::string_view {
        ++read.originalAsked;
        return document;
    });
    read.eventsInPlace = inPlace.log;
    return read;
}

TEST(XmlTreeReader, ABrokenDocumentIsReportedUpToTheBreakAndAnElementEndsExactlyWhenItsEndWasRead) {
    const std::string envelope = "<s:Envelope xmlns:s=\"urn:s\"><s:Body><AResponse><AResult>1</AResult>";
    const std::string envelopeEvents = "<s:Envelope><s:Body><AResponse><AResult>[1]</AResult>";
    const struct {
        std::string document;
        std::string events;
    } cases[] = {
        // Breaking off inside an element, or turning malformed there, leaves it open.
        {"<r><R>{\"Code\":1}", "<r><R>[{\"Code\":1}]"},
        {"<r><R>text</X></r>", "<r><R>[text]"},
        {"<r><a>1</a><b>2</c></r>", "<r><a>[1]</a><b>[2]"},
        {"<r><R>t</R", "<r><R>[t]"},
        {"<r><R>t</R ", "<r><R>[t]"},
        {"<r><R>t</R/>", "<r><R>[t]"},
        {"<r><R >", "<r><R>"},
        {"<r><R x=\"a/\">", "<r><R>"},
        {"<r><R><![CDATA[x", "<r><R>[x]"},
        {"<r><R>t<!-- a comment that never ends</R></r>", "<r><R>[t]"},
        // An element whose end tag was read has ended, whatever comes after it.
        {"<r><R>t</R>", "<r><R>[t]</R>"},
        {envelope + "</AResponse></s:Body>", envelopeEvents + "</AResponse></s:Body>"},
        {envelope + "</AResponse></s:Body></s:Envelope>\n<",
         envelopeEvents + "</AResponse></s:Body></s:Envelope>"},
        {envelope + "</AResponse></s:Body></s:Envelope>\x01\x02 not xml <<<",
         envelopeEvents + "</AResponse></s:Body></s:Envelope>"},
        {envelope + "</s:Body></s:Envelope>", envelopeEvents},
        {"<r><R>t</R></X></r>", "<r><R>[t]</R>"},
        {"<r><R>t</R ></r", "<r><R>[t]</R>"},
        {"<r><R/>", "<r><R></R>"},
        {"<r><R x=\"a>b\"/>", "<r><R></R>"},
        {"<r><R><![CDATA[<x>]]></R>", "<r><R>[<x>]</R>"},
        {"<r><R>a&amp;b&#x4E2D;</R>", "<r><R>[a&b\u4E2D]</R>"},
        {"<r><a><R>t</R><!-- c --><?pi x?></a><!-- never ends", "<r><a><R>[t]</R></a>"},
        {"<r><a><R>t</R></a></r>\n<junk", "<r><a><R>[t]</R></a></r>"},
        // Nothing at all, or no element.
        {"<r/><second/>", "<r></r>"},
        {"", ""},
        {"not xml", ""},
    };
    for (const auto& item : cases) {
        const BothWays read = readBothWays(item.document);
        EXPECT_FALSE(read.whole) << item.document;
        EXPECT_EQ(read.events, item.events) << item.document;
        EXPECT_FALSE(read.wholeInPlace) << item.document;
        EXPECT_EQ(read.eventsInPlace, item.events) << item.document;
    }
}

TEST(XmlTreeReader, AWholeDocumentIsReadInPlaceWithoutItsOriginalText) {
    const BothWays read = readBothWays("<r><R>1 &lt; 2</R>\n</r>");
    EXPECT_TRUE(read.wholeInPlace);
    EXPECT_EQ(read.eventsInPlace, "<r><R>[1 < 2]</R>[\n]</r>");
    EXPECT_EQ(read.eventsInPlace, read.events);
    EXPECT_EQ(read.originalAsked, 0);
}

TEST(XmlTreeReader, StopsPastTheNestingBound) {
    EventLog events;
    EXPECT_TRUE(net::XmlTreeReader::read(nested(net::XmlTreeReader::kMaxDepth), events));
    EXPECT_FALSE(net::XmlTreeReader::read(nested(net::XmlTreeReader::kMaxDepth + 1), events));
    EXPECT_FALSE(net::XmlTreeReader::read(nested(100000), events));
}

TEST(XmlTreeReader, AnEventCanStopTheReadingAndNothingFollows) {
    EventLog events;
    events.stopAtEnd = "b";
    EXPECT_FALSE(net::XmlTreeReader::read("<r><b>1</b><c>2</c></r>", events));
    EXPECT_EQ(events.log, "<r><b>[1]</b>");
}

TEST(XmlTreeReader, ADocumentWhoseTreeWouldPassTheBoundIsNotRead) {
    // Each empty element costs the tree far more than its four characters.
    const auto dense = [](std::size_t elements) {
        std::string document = "<r>";
        for (std::size_t i = 0; i < elements; ++i)
            document += "<a/>";
        return document + "</r>";
    };
    EventLog events;
    EXPECT_TRUE(net::XmlTreeReader::read(dense(10000), events));
    events.log.clear();
    EXPECT_FALSE(net::XmlTreeReader::read(dense(net::XmlTreeReader::kMaxTreeBytes / 16), events));
    EXPECT_EQ(events.log.find("</r>"), std::string::npos);
}

} // namespace
