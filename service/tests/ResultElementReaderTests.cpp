#include "service/ResultElementReader.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultElementReader, TakesTheTextOfTheFirstResultElementToEndAsWritten) {
    const struct {
        const char* document;
        std::optional<std::string> soapResults;
        bool complete;
    } cases[] = {
        {"<s:Body><R>{&quot;Code&quot;:1}</R><R>second</R></s:Body>", "{\"Code\":1}", true},
        {"<s:Body><R>a<![CDATA[<b>]]>c</R></s:Body>", "a<b>c", true},
        {"<s:Body><R> </R></s:Body>", " ", true},
        {"<s:Body><R/></s:Body>", "", true},
        // Names are compared as written: a prefix makes another name.
        {"<s:Body><b:R>1</b:R></s:Body>", std::nullopt, false},
        // The text starts anew at each start of the element; the first end completes.
        {"<R>a<R>b</R>c</R>", "b", true},
        // Text outside the element is not taken; until the element starts there is no text at all.
        {"<s:Body>before<X>1</X></s:Body>", std::nullopt, false},
        // A document that breaks off inside the element, or whose XML breaks there, completes nothing.
        {"<s:Body><R>{\"Code\":1}", "{\"Code\":1}", false},
        {"<s:Body><R>1</X></s:Body>", "1", false},
        {"<s:Body><R>1</R", "1", false},
        {"<!DOCTYPE r><s:Body><R>1</R></s:Body>", std::nullopt, false},
        // Once its end tag was read, the element has ended, however the document goes on.
        {"<s:Envelope><s:Body><AResponse><R>1</R>", "1", true},
        {"<s:Envelope><s:Body><AResponse><R>1</R></AResponse></s:Body>", "1", true},
        {"<s:Envelope><s:Body><AResponse><R>1</R></AResponse></s:Body></s:Envelope>junk<", "1", true},
        {"<s:Envelope><s:Body><AResponse><R>1</R></s:Body></s:Envelope>", "1", true},
        {"<s:Body><R/><", "", true},
    };
    for (const auto& item : cases) {
        const auto outcome = ResultElementReader::read(item.document, "R");
        EXPECT_EQ(outcome.soapResults, item.soapResults) << item.document;
        EXPECT_EQ(outcome.complete, item.complete) << item.document;
        std::string buffer = item.document;
        const auto inPlace = ResultElementReader::readInPlace(buffer, "R");
        EXPECT_EQ(inPlace.soapResults, item.soapResults) << item.document;
        EXPECT_EQ(inPlace.complete, item.complete) << item.document;
    }
}

// A reply as the service writes it, with `prolog` before the envelope and `result` as the result
// element's content.
std::string reply(const std::string& prolog, const std::string& result) {
    return prolog +
           "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>"
           "<GetResponse xmlns=\"http://example.test/\"><GetResult>" +
           result + "</GetResult></GetResponse></s:Body></s:Envelope>";
}

ResultElementReader::Outcome readBothWays(const std::string& document) {
    const auto outcome = ResultElementReader::read(document, "GetResult");
    std::string buffer = document;
    const auto inPlace = ResultElementReader::readInPlace(buffer, "GetResult");
    EXPECT_EQ(inPlace.soapResults, outcome.soapResults) << document;
    EXPECT_EQ(inPlace.complete, outcome.complete) << document;
    return outcome;
}

TEST(ResultElementReader, CompletesWithTheTextOfEveryReplyXmlTakes) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    const struct {
        std::string document;
        std::string soapResults;
    } cases[] = {
        {reply("", "{\"Code\":1}"), "{\"Code\":1}"},
        {reply(declaration, "1"), "1"},
        {reply("\xEF\xBB\xBF", "1"), "1"},
        {reply("\xEF\xBB\xBF" + declaration + "\r\n", "1"), "1"},
        {reply(declaration + "\n<!-- generated --> <?cache hit?>\n", "1"), "1"},
        {reply(" \t\r\n", "1"), "1"},
        {reply("<!---->", "1"), "1"},
        {reply("", "&lt;&gt;&amp;&quot;&apos;"), "<>&\"'"},
        {reply("", "&#65;&#x42;&#x4E2D;&#x10000;"), "AB\u4E2D\U00010000"},
        {reply("", "<![CDATA[{\"a\":\"<b>&amp;\"}]]>"), "{\"a\":\"<b>&amp;\"}"},
        {reply("", "<![CDATA[]]]]><![CDATA[>]]>"), "]]>"},
        {reply("", "a<!-- - -->b<?pi x?>c"), "abc"},
        {reply("", "]] > ]]&gt; ]&gt;"), "]] > ]]> ]>"},
        {reply("", "\xE4\xB8\xAD\xE6\x96\x87"), "\xE4\xB8\xAD\xE6\x96\x87"},
        {reply("", "<b:x a=\"1\" b:a=\"2\" xmlns:b=\"urn:b\">1</b:x>2"), "12"},
        {reply("", "line\r\nnext"), "line\nnext"},
    };
    for (const auto& item : cases) {
        const auto outcome = readBothWays(item.document);
        EXPECT_EQ(outcome.soapResults, item.soapResults) << item.document;
        EXPECT_TRUE(outcome.complete) << item.document;
    }
}

// Each as an XML parser refuses it: before the result element's end nothing completes; after it the
// result stands.
TEST(ResultElementReader, CompletesNothingWhereXmlRefusesTheReplyBeforeTheResultEnds) {
    const std::string declaration = "<?xml version=\"1.0\"?>";
    const std::string refusedBefore[] = {
        // Refused before, kept here beside the others.
        reply("", "a&#0;b"),
        reply("", "&nbsp;"),
        reply("", "a & b"),
        reply("", "a\x01"),
        reply("", "<x a=\"<\"/>"),
        reply("<!DOCTYPE r>", "1"),
        // Text before the root element.
        reply("x", "1"),
        reply(declaration + "\n1", "1"),
        // An XML declaration after white space, after another node, or inside the document.
        reply(" " + declaration, "1"),
        reply("\xEF\xBB\xBF\n" + declaration, "1"),
        reply("<!-- c -->" + declaration, "1"),
        reply(declaration + declaration, "1"),
        reply("", "1" + declaration),
        reply("", "<?XML version=\"1.0\"?>"),
        // "--" inside a comment, before the root or in the result.
        reply("<!-- a -- b -->", "1"),
        reply("", "1<!-- a -- b -->"),
        reply("", "1<!-- a --->"),
        // An attribute named twice.
        reply("", "<x a=\"1\" a=\"1\"/>"),
        // "]]>" in character data.
        reply("", "a]]>b"),
        reply("", "&quot;]]>"),
        // The declaration's own syntax.
        reply("<?xml vers=\"1.0\"?>", "1"),
        reply("<?xml version=\"1.0\" standalone=\"maybe\"?>", "1"),
        // An instruction whose target is not a name.
        reply("", "1<?p] q?>"),
        // A control character or U+FFFE in a comment or an instruction.
        reply("", "1<!-- \x01 -->"),
        reply("", "1<?p \xEF\xBF\xBE"
                  "?>"),
        // U+0085, U+FFFE or U+FFFF in a name or in text, or bytes that are not UTF-8.
        reply("", "<x\xC2\x85/>1"),
        reply("", "1\xEF\xBF\xBE"),
        reply("", "1\xEF\xBF\xBF"),
        reply("", "1\xC0\xAF"),
    };
    for (const auto& document : refusedBefore)
        EXPECT_FALSE(readBothWays(document).complete) << document;

    const std::string after = "<r><GetResult>1</GetResult>";
    const std::string refusedAfter[] = {
        after + "x]]>y</r>",          after + "<!-- -- --></r>", after + "<x a='' a=''/></r>",
        after + declaration + "</r>", after + "&#0;</r>",
    };
    for (const auto& document : refusedAfter) {
        const auto outcome = readBothWays(document);
        EXPECT_EQ(outcome.soapResults, "1") << document;
        EXPECT_TRUE(outcome.complete) << document;
    }
}

} // namespace
