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

// A document the reading stops in, both ways, having reported these events up to the stop.
void expectStopsAfter(const std::string& document, const std::string& events) {
    const BothWays read = readBothWays(document);
    EXPECT_FALSE(read.whole) << document;
    EXPECT_EQ(read.events, events) << document;
    EXPECT_FALSE(read.wholeInPlace) << document;
    EXPECT_EQ(read.eventsInPlace, events) << document;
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
    for (const auto& item : cases)
        expectStopsAfter(item.document, item.events);
}

// What XML refuses, pugixml would pass: the reading stops where a parser would, and what ended
// before stands. Read in place and from a copy alike.
TEST(XmlTreeReader, StopsWhereXmlRefusesAReferenceACharacterAnAttributeOrMarkup) {
    const struct {
        std::string document;
        std::string events;
    } cases[] = {
        // An attribute value holding "<": the element never starts.
        {"<r><a>1</a><R x=\"a<b\">t</R></r>", "<r><a>[1]</a>"},
        {"<r x='<'><R>t</R></r>", ""},
        // Character references to code points XML forbids, or not written as references are.
        {"<r><R>a&#0;b</R></r>", "<r><R>"},
        {"<r><R>a&#1;b</R></r>", "<r><R>"},
        {"<r><R>&#x1F;</R></r>", "<r><R>"},
        {"<r><R>&#xD800;</R></r>", "<r><R>"},
        {"<r><R>&#xFFFE;</R></r>", "<r><R>"},
        {"<r><R>&#x110000;</R></r>", "<r><R>"},
        {"<r><R>&#99999999999999999999;</R></r>", "<r><R>"},
        {"<r><R>&#65</R></r>", "<r><R>"},
        {"<r><R>&#;</R></r>", "<r><R>"},
        {"<r><R>&#x;</R></r>", "<r><R>"},
        {"<r><R>&#x41g;</R></r>", "<r><R>"},
        {"<r><R>&#X41;</R></r>", "<r><R>"},
        // Entities never declared, a "&" that starts no reference, a control character as it is.
        {"<r><R>&nbsp;</R></r>", "<r><R>"},
        {"<r><R>a & b</R></r>", "<r><R>"},
        {"<r><R>&amp</R></r>", "<r><R>"},
        {"<r><R>a\x01"
         "b</R></r>",
         "<r><R>"},
        {"<r><R><![CDATA[a\x02"
         "b]]></R></r>",
         "<r><R>"},
        {"<r><R x=\"&#1;\">t</R></r>", "<r>"},
        {"<r><R x=\"&bogus;\">t</R></r>", "<r>"},
        {"<r><R x=\"a\x1b\">t</R></r>", "<r>"},
        // An attribute named twice: the element never starts.
        {"<r><R a=\"1\" a=\"2\">t</R></r>", "<r>"},
        {"<r b='1' a='' b='2'><R>t</R></r>", ""},
        // "]]>" in an element's text, as written, also after a reference.
        {"<r><R>a]]>b</R></r>", "<r><R>"},
        {"<r><R>&lt;&lt;]]></R></r>", "<r><R>"},
        // "--" inside a comment, or a comment ending in "-".
        {"<r><R>t<!-- a -- b --></R></r>", "<r><R>[t]"},
        {"<r><R>t<!-- a ---></R></r>", "<r><R>[t]"},
        // An XML declaration inside the document, in any case.
        {"<r><R>t<?xml version=\"1.0\"?></R></r>", "<r><R>[t]"},
        {"<r><R><?XmL version=\"1.0\"?></R></r>", "<r><R>"},
        // Before the root element: text, a declaration not at the very start, a bad comment. Nothing
        // is reported.
        {"x<r><R>t</R></r>", ""},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>x<r><R>t</R></r>", ""},
        {" <?xml version=\"1.0\"?><r><R>t</R></r>", ""},
        {"<!-- c --><?xml version=\"1.0\"?><r><R>t</R></r>", ""},
        {"<?xml version=\"1.0\"?><?xml version=\"1.0\"?><r><R>t</R></r>", ""},
        {"<!-- a -- b --><r><R>t</R></r>", ""},
        {"<?XML version=\"1.0\"?><r><R>t</R></r>", ""},
        // After the element's end, it stands.
        {"<r><R>t</R><x a=\"<\"/></r>", "<r><R>[t]</R>"},
        {"<r><R>t</R>&#0;</r>", "<r><R>[t]</R>"},
        {"<r><R>t</R>]]><!-- -- --><x a='' a=''/><?xml version=\"1.0\"?></r>", "<r><R>[t]</R>"},
    };
    for (const auto& item : cases)
        expectStopsAfter(item.document, item.events);
}

TEST(XmlTreeReader, DecodesEveryReferenceXmlTakes) {
    const struct {
        std::string document;
        std::string text;
    } cases[] = {
        {"<r>&lt;&gt;&amp;&quot;&apos;</r>", "<>&\"'"},
        {"<r>&#9;&#xA;&#13;&#x20;&#065;&#x000042;</r>", "\t\n\r AB"},
        {"<r>&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;</r>",
         "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"<r>a&#x4E2D;b&#25991;c</r>", "a\u4E2Db\u6587c"},
        {"<r>\t\x7F\xE4\xB8\xAD</r>", "\t\x7F\xE4\xB8\xAD"},
        {"<r x=\"1 &lt; 2 &#x41;\"><![CDATA[&#0; stays]]></r>", "&#0; stays"},
    };
    for (const auto& item : cases) {
        const BothWays read = readBothWays(item.document);
        EXPECT_TRUE(read.whole) << item.document;
        EXPECT_EQ(read.events, "<r>[" + item.text + "]</r>") << item.document;
        EXPECT_EQ(read.eventsInPlace, read.events) << item.document;
    }
}

// What XML takes before, around and inside the root that resembles what it refuses.
TEST(XmlTreeReader, ReadsWhatXmlTakesAroundTheRootAndInMarkup) {
    const struct {
        std::string document;
        std::string events;
    } cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>t</r>", "<r>[t]</r>"},
        {"<?xml version='1.0'?> \r\n<!-- c - d --><?pi x?>\t<?xml-stylesheet href='a'?><r>t</r>", "<r>[t]</r>"},
        {"\xEF\xBB\xBF<r>t</r>", "<r>[t]</r>"},
        {"<r a=\"1\" b=\"1\" s:a=\"1\" xmlns:s=\"urn:s\">t</r>", "<r>[t]</r>"},
        {"<r x=\"]]>\">]] > ]]&gt; ]&gt; ]\n]></r>", "<r>[]] > ]]> ]> ]\n]>]</r>"},
        {"<r><![CDATA[]]]]><![CDATA[>]]></r>", "<r>[]]][>]</r>"},
        {"<r>a<!----><!-- - -->b<?pi --?></r>", "<r>[a][b]</r>"},
    };
    for (const auto& item : cases) {
        const BothWays read = readBothWays(item.document);
        EXPECT_TRUE(read.whole) << item.document;
        EXPECT_EQ(read.events, item.events) << item.document;
        EXPECT_TRUE(read.wholeInPlace) << item.document;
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
