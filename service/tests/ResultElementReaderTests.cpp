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
        const auto inPlace =
            ResultElementReader::readInPlace(buffer, "R", [&] { return std::string_view(item.document); });
        EXPECT_EQ(inPlace.soapResults, item.soapResults) << item.document;
        EXPECT_EQ(inPlace.complete, item.complete) << item.document;
    }
}

} // namespace
