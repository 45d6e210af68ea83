/*
 * Pins the SOAP envelope text that ServiceEnvelope::text writes for an action and its parameters.
 * The envelope is a fixed header naming the action URI, the anonymous reply address and the
 * endpoint. A body element in the deployment namespace follows, holding one child per parameter.
 * head and kTail rebuild the fixed parts so each case compares the whole string.
 */
#include "service/ServiceEnvelope.h"

#include <gtest/gtest.h>

namespace {

const std::string kEndpoint = "http://127.0.0.1:6699/Client";
const std::string kNamespace = "tempuri.org";

std::string head(const std::string& action) {
    return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header><a:Action>http://tempuri.org/"
           "IClient/" +
           action +
           "</a:Action><a:ReplyTo><a:Address>http://www.w3.org/2005/08/addressing/anonymous</a:Address></"
           "a:ReplyTo>"
           "<a:To s:mustUnderstand=\"1\">http://127.0.0.1:6699/Client</a:To></s:Header><s:Body>";
}

// The envelope ends with a newline after the body's close and another after the envelope's close,
// so an exact comparison needs both.
const std::string kTail = "</s:Body>\n</s:Envelope>\n";

TEST(ServiceEnvelope, IsWrittenByteForByte) {
    EXPECT_EQ(ServiceEnvelope::text("GetDeviceList", {{"loginId", "1001"}}, kEndpoint, kNamespace),
              "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
              "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header>"
              "<a:Action>http://tempuri.org/IClient/GetDeviceList</a:Action>"
              "<a:ReplyTo><a:Address>http://www.w3.org/2005/08/addressing/anonymous</a:Address></a:ReplyTo>"
              "<a:To s:mustUnderstand=\"1\">http://127.0.0.1:6699/Client</a:To></s:Header>"
              "<s:Body><GetDeviceList xmlns=\"http://tempuri.org/\"><loginId>1001</loginId></GetDeviceList>"
              "</s:Body>\n</s:Envelope>\n");
}

// Parameters keep list order and duplicates, and the five XML special characters are escaped. A
// missing value becomes the text (null), unlike an empty value. Whitespace and non-ASCII text pass
// unchanged.
TEST(ServiceEnvelope, WritesEachParameterInListOrder) {
    const struct {
        const char* name;
        std::vector<WebServiceParameter> parameters;
        std::string body;
    } cases[] = {
        {"no parameters", {}, "<A xmlns=\"http://tempuri.org/\"></A>"},
        {"ordered parameters",
         {{"zeta", "1"}, {"alpha", "2"}, {"Mixed_Case", "3"}},
         "<A xmlns=\"http://tempuri.org/\"><zeta>1</zeta><alpha>2</alpha><Mixed_Case>3</Mixed_Case></A>"},
        {"the same key twice",
         {{"k", "1"}, {"k", "2"}},
         "<A xmlns=\"http://tempuri.org/\"><k>1</k><k>2</k></A>"},
        {"the five special characters",
         {{"v", "a&b<c>d\"e'f"}},
         "<A xmlns=\"http://tempuri.org/\"><v>a&amp;b&lt;c&gt;d&quot;e&apos;f</v></A>"},
        {"an empty value", {{"v", ""}}, "<A xmlns=\"http://tempuri.org/\"><v></v></A>"},
        {"a missing value", {{"v", std::nullopt}}, "<A xmlns=\"http://tempuri.org/\"><v>(null)</v></A>"},
        {"text kept as it is",
         {{"v", " two  blanks\nand 中文 "}},
         "<A xmlns=\"http://tempuri.org/\"><v> two  blanks\nand 中文 </v></A>"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ServiceEnvelope::text("A", item.parameters, kEndpoint, kNamespace),
                  head("A") + item.body + kTail)
            << item.name;
}

// The namespace feeds both the action URI and the body's xmlns, and the endpoint is escaped like a
// value, so & in its query becomes &amp;.
TEST(ServiceEnvelope, TakesTheNamespaceAndEndpointFromTheDeployment) {
    const std::string text =
        ServiceEnvelope::text("Login", {}, "http://service.example:6699/Client?a=1&b=2", "example.com");
    EXPECT_NE(text.find("<a:Action>http://example.com/IClient/Login</a:Action>"), std::string::npos);
    EXPECT_NE(text.find("<Login xmlns=\"http://example.com/\">"), std::string::npos);
    EXPECT_NE(text.find(">http://service.example:6699/Client?a=1&amp;b=2</a:To>"), std::string::npos);
}

} // namespace
