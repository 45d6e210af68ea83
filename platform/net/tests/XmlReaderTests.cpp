#include "platform/net/XmlReader.h"

#include <gtest/gtest.h>

namespace {

// Writes the events as text: "<name>", the characters in brackets, "</name>".
class EventLog final : public net::XmlReaderEvents {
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

TEST(XmlReader, ReportsNamesAsWrittenAndTextDecodedInDocumentOrder) {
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
        EXPECT_TRUE(net::XmlReader::read(item.document, events)) << item.document;
        EXPECT_EQ(events.log, item.events) << item.document;
    }
}

TEST(XmlReader, RefusesDocumentTypesSoThatNoEntityIsDeclaredOrLoaded) {
    const char* documents[] = {
        R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><r>&b;</r>)",
        R"(<!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)",
        R"(<!DOCTYPE r SYSTEM "http://127.0.0.1:1/r.dtd"><r/>)",
    };
    for (const char* document : documents) {
        EventLog events;
        EXPECT_FALSE(net::XmlReader::read(document, events)) << document;
        EXPECT_EQ(events.log, "") << document;
    }
}

// Reads the document both ways, in place and from a copy; answers the events of each.
struct BothWays {
    bool whole = false;
    std::string events;
    bool wholeInPlace = false;
    std::string eventsInPlace;
};

BothWays readBothWays(const std::string& document) {
    BothWays read;
    EventLog copied;
    read.whole = net::XmlReader::read(document, copied);
    read.events = copied.log;
    EventLog inPlace;
    std::string buffer = document;
    read.wholeInPlace = net::XmlReader::readInPlace(buffer, inPlace);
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

TEST(XmlReader, ABrokenDocumentIsReportedUpToTheBreakAndAnElementEndsExactlyWhenItsEndWasRead) {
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

// The reading stops where XML refuses what it reads: what ended before stands, and text is reported
// up to what was refused. Read in place and from a copy alike.
TEST(XmlReader, StopsWhereXmlRefusesAReferenceACharacterAnAttributeOrMarkup) {
    const struct {
        std::string document;
        std::string events;
    } cases[] = {
        // An attribute value holding "<": the element never starts.
        {"<r><a>1</a><R x=\"a<b\">t</R></r>", "<r><a>[1]</a>"},
        {"<r x='<'><R>t</R></r>", ""},
        // Character references to code points XML forbids, or not written as references are.
        {"<r><R>a&#0;b</R></r>", "<r><R>[a]"},
        {"<r><R>a&#1;b</R></r>", "<r><R>[a]"},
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
        {"<r><R>a & b</R></r>", "<r><R>[a ]"},
        {"<r><R>&amp</R></r>", "<r><R>"},
        {"<r><R>a\x01"
         "b</R></r>",
         "<r><R>[a]"},
        {"<r><R><![CDATA[a\x02"
         "b]]></R></r>",
         "<r><R>[a]"},
        {"<r><R x=\"&#1;\">t</R></r>", "<r>"},
        {"<r><R x=\"&bogus;\">t</R></r>", "<r>"},
        {"<r><R x=\"a\x1b\">t</R></r>", "<r>"},
        // An attribute named twice: the element never starts.
        {"<r><R a=\"1\" a=\"2\">t</R></r>", "<r>"},
        {"<r b='1' a='' b='2'><R>t</R></r>", ""},
        // "]]>" in an element's text, as written, also after a reference.
        {"<r><R>a]]>b</R></r>", "<r><R>[a]"},
        {"<r><R>&lt;&lt;]]></R></r>", "<r><R>[<<]"},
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
        // A declaration XML refuses, or an instruction whose target is no name.
        {"<?xml vers=\"1.0\"?><r><R>t</R></r>", ""},
        {"<?xml version=\"1.0\" standalone=\"maybe\"?><r><R>t</R></r>", ""},
        {"<?xml version=\"1.0\" standalone=\"no\" encoding=\"utf-8\"?><r><R>t</R></r>", ""},
        {"<?xml version=\"1.0\"encoding=\"utf-8\"?><r><R>t</R></r>", ""},
        {"<r><R>t<?p] q?></R></r>", "<r><R>[t]"},
        {"<r><R>t<? p?></R></r>", "<r><R>[t]"},
        // A character XML does not allow in a comment, an instruction, a name or text, or one not
        // written as UTF-8 writes it.
        {"<r><R>t<!-- \x01 --></R></r>", "<r><R>[t]"},
        {"<r><R>t<!-- \xEF\xBF\xBE --></R></r>", "<r><R>[t]"},
        {"<r><R>t<?p \xEF\xBF\xBF?></R></r>", "<r><R>[t]"},
        {"<r><R\xC2\x85>t</R\xC2\x85></r>", "<r>"},
        {"<r><R x\xEF\xBF\xBE='1'>t</R></r>", "<r>"},
        {"<r><R>a\xEF\xBF\xBE"
         "b</R></r>",
         "<r><R>[a]"},
        {"<r><R>a\xEF\xBF\xBF"
         "b</R></r>",
         "<r><R>[a]"},
        {"<r><R>a\xED\xA0\x80"
         "b</R></r>",
         "<r><R>[a]"},
        {"<r><R>a\xC0\xAF"
         "b</R></r>",
         "<r><R>[a]"},
        {"<r><R>a\xE4\xB8</R></r>", "<r><R>[a]"},
        {"<r><R>a\xFF"
         "b</R></r>",
         "<r><R>[a]"},
        // After the element's end, it stands.
        {"<r><R>t</R><x a=\"<\"/></r>", "<r><R>[t]</R>"},
        {"<r><R>t</R>&#0;</r>", "<r><R>[t]</R>"},
        {"<r><R>t</R>]]><!-- -- --><x a='' a=''/><?xml version=\"1.0\"?></r>", "<r><R>[t]</R>"},
    };
    for (const auto& item : cases)
        expectStopsAfter(item.document, item.events);
}

TEST(XmlReader, DecodesEveryReferenceXmlTakes) {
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
TEST(XmlReader, ReadsWhatXmlTakesAroundTheRootAndInMarkup) {
    const struct {
        std::string document;
        std::string events;
    } cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>t</r>", "<r>[t]</r>"},
        {"<?xml version='1.0'?> \r\n<!-- c - d --><?pi x?>\t<?xml-stylesheet href='a'?><r>t</r>",
         "<r>[t]</r>"},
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

// Texts long enough to be passed over in blocks, with a reference or a line end at each place
// around the blocks' edges, and with none: each decoded as a character at a time would.
TEST(XmlReader, DecodesTextsWithReferencesAtEveryPlaceAroundItsBlocks) {
    const struct {
        const char* written;
        const char* read;
    } references[] = {{"&quot;", "\""},
                      {"&amp;", "&"},
                      {"&#x4E2D;", "\xE4\xB8\xAD"},
                      {"\r\n", "\n"},
                      {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
                      {"]", "]"},
                      {"", ""}};
    for (const auto& reference : references) {
        for (std::size_t before = 0; before < 40; ++before) {
            for (const std::size_t every : {3, 17, 100}) {
                std::string written;
                std::string read;
                for (std::size_t i = 0; i < 120; ++i) {
                    const char plain = static_cast<char>('a' + i % 26);
                    written += plain;
                    read += plain;
                    if (i >= before && (i - before) % every == 0) {
                        written += reference.written;
                        read += reference.read;
                    }
                }
                const BothWays events = readBothWays("<r>" + written + "</r>");
                EXPECT_TRUE(events.wholeInPlace) << written;
                EXPECT_EQ(events.eventsInPlace, "<r>[" + read + "]</r>") << written;
            }
        }
    }
}

// The names XML takes: ASCII's letters, digits, ".", "-", "_" and ":", and the letters, digits,
// combining characters and extenders its Appendix B lists; none past U+FFFF.
TEST(XmlReader, TakesTheNamesXmlTakes) {
    const struct {
        const char* name;
        bool taken;
    } names[] = {
        {"a", true},
        {"_a", true},
        {":a:b", true},
        {"a.b-c_9", true},
        {"\xC3\xA9t\xC3\xA9", true},
        {"a\xC2\xB7", true},
        {"a\xCC\x80", true},
        {"\xE4\xB8\xAD", true},
        {"-a", false},
        {"9a", false},
        {".a", false},
        {"\xC2\xB7"
         "a",
         false},
        {"a\xC2\x85", false},
        {"a\xEF\xBF\xBE", false},
        {"a\xF0\x90\x80\x80", false},
        {"\xEF\xA4\x80", false},
    };
    for (const auto& item : names) {
        const std::string name = item.name;
        EventLog events;
        EXPECT_EQ(net::XmlReader::read("<" + name + "/>", events), item.taken) << name;
    }
}

std::string withAttributes(std::size_t count, bool lastRepeatsFirst = false) {
    std::string document = "<r";
    for (std::size_t i = 0; i < count; ++i)
        document += " a" + std::to_string(lastRepeatsFirst && i + 1 == count ? 0 : i) + "='v'";
    return document + "><b/></r>";
}

TEST(XmlReader, StopsPastTheNestingAndAttributeBounds) {
    EventLog events;
    EXPECT_TRUE(net::XmlReader::read(nested(net::XmlReader::kMaxDepth), events));
    EXPECT_FALSE(net::XmlReader::read(nested(net::XmlReader::kMaxDepth + 1), events));
    EXPECT_FALSE(net::XmlReader::read(nested(100000), events));
    // The names of one start tag are all kept to find a repeated one: a bounded array.
    EXPECT_TRUE(net::XmlReader::read(withAttributes(net::XmlReader::kMaxAttributes), events));
    EXPECT_FALSE(net::XmlReader::read(withAttributes(net::XmlReader::kMaxAttributes, true), events));
    EXPECT_FALSE(net::XmlReader::read(withAttributes(net::XmlReader::kMaxAttributes + 1), events));
    EXPECT_FALSE(net::XmlReader::read(withAttributes(1000000), events));
}

TEST(XmlReader, AnEventCanStopTheReadingAndNothingFollows) {
    EventLog events;
    events.stopAtEnd = "b";
    EXPECT_FALSE(net::XmlReader::read("<r><b>1</b><c>2</c></r>", events));
    EXPECT_EQ(events.log, "<r><b>[1]</b>");
}

TEST(XmlReader, ADocumentDenseWithMarkupIsReadWhole) {
    // The reader keeps no tree, only the names of the open elements.
    std::string document = "<r>";
    for (std::size_t i = 0; i < 1000000; ++i)
        document += "<a/>";
    document += "</r>";
    EventLog events;
    EXPECT_TRUE(net::XmlReader::read(document, events));
}

} // namespace
