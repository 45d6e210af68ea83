/*
 * Checks that SoapRequestReader::read turns a SOAP 1.2 request into a ServiceCall holding the
 * action name and the body element's children as name and text pairs in document order, or into a
 * Refusal carrying a fault code and a reason. The helpers build envelopes from a header and a
 * body, and read() always names the service host "tempuri.org" and the path "/Client". The first
 * two tests cover accepted documents. The third walks a table of documents that must each be
 * refused with a given code.
 */
#include "simulator/SoapRequestReader.h"

#include <gtest/gtest.h>

namespace {

using simulator::ServiceCall;
using simulator::SoapRequestReader;

// The SOAP 1.2 envelope namespace. The refusal table swaps in the SOAP 1.1 one to draw
// s:VersionMismatch instead of s:Sender.
const std::string kSoap = "http://www.w3.org/2003/05/soap-envelope";
const std::string kAddressing = "http://www.w3.org/2005/08/addressing";

// The prefixes s and a are fixed here, and the newlines after the closing Body and Envelope tags
// show that whitespace between elements is accepted.
std::string envelope(const std::string& header, const std::string& body, const std::string& soap = kSoap) {
    return "<s:Envelope xmlns:s=\"" + soap + "\" xmlns:a=\"" + kAddressing + "\"><s:Header>" + header +
           "</s:Header><s:Body>" + body + "</s:Body>\n</s:Envelope>\n";
}

// The default To ends in "/Client" on a local host, matching the path read() passes, and it
// carries mustUnderstand="1", so a To that is understood is accepted.
std::string header(const std::string& action, const std::string& to = "http://127.0.0.1:6699/Client") {
    return "<a:Action>http://tempuri.org/IClient/" + action +
           "</a:Action><a:ReplyTo><a:Address>http://www.w3.org/2005/08/addressing/anonymous</a:Address></"
           "a:ReplyTo>"
           "<a:To s:mustUnderstand=\"1\">" +
           to + "</a:To>";
}

std::variant<ServiceCall, SoapRequestReader::Refusal> read(const std::string& document) {
    return SoapRequestReader::read(document, "tempuri.org", "/Client");
}

TEST(SoapRequestReader, ReadsTheActionAndItsParametersInOrder) {
    // Order and duplicates are kept ("b" before "a", two "c"), "&amp;" is decoded to "&", an empty
    // element yields "", and the text "(null)" stays literal text.
    const auto result =
        read(envelope(header("Login"), "<Login xmlns=\"http://tempuri.org/\"><b>2</b><a>x &amp; y</a>"
                                       "<c></c><c>(null)</c></Login>"));
    // On failure the streamed Refusal reason explains why the document was refused.
    ASSERT_TRUE(std::holds_alternative<ServiceCall>(result))
        << std::get<SoapRequestReader::Refusal>(result).reason;
    const ServiceCall& call = std::get<ServiceCall>(result);
    EXPECT_EQ(call.action, "Login");
    EXPECT_EQ(call.parameters, (std::vector<std::pair<std::string, std::string>>{
                                   {"b", "2"}, {"a", "x & y"}, {"c", ""}, {"c", "(null)"}}));
}

// Namespaces are matched by URI, not prefix. The header has only an Action, with no ReplyTo or To,
// and the prefixed parameter t:loginId is expected to come back as "loginId".
TEST(SoapRequestReader, AcceptsOtherPrefixesForTheSameNamespaces) {
    const std::string document =
        "<env:Envelope xmlns:env=\"" + kSoap + "\"><env:Header><w:Action xmlns:w=\"" + kAddressing +
        "\">http://tempuri.org/IClient/GetDeviceList</w:Action></env:Header><env:Body><t:GetDeviceList "
        "xmlns:t=\"http://tempuri.org/\"><t:loginId>1</t:loginId></t:GetDeviceList></env:Body></"
        "env:Envelope>";
    const auto result = read(document);
    ASSERT_TRUE(std::holds_alternative<ServiceCall>(result))
        << std::get<SoapRequestReader::Refusal>(result).reason;
    EXPECT_EQ(std::get<ServiceCall>(result).keys(), std::vector<std::string>{"loginId"});
}

// Only the SOAP 1.1 namespace gives s:VersionMismatch, and only an unknown header with
// mustUnderstand="1" gives s:MustUnderstand. Every other case expects s:Sender.
TEST(SoapRequestReader, RefusesWhatTheServiceWouldNotRead) {
    const std::string body = "<Login xmlns=\"http://tempuri.org/\"><k>v</k></Login>";
    const struct {
        const char* name;
        std::string document;
        std::string code;
    } cases[] = {
        {"not XML", "Login", "s:Sender"},
        {"SOAP 1.1", envelope(header("Login"), body, "http://schemas.xmlsoap.org/soap/envelope/"),
         "s:VersionMismatch"},
        {"another root", "<Envelope><Body/></Envelope>", "s:Sender"},
        {"no header", "<s:Envelope xmlns:s=\"" + kSoap + "\"><s:Body>" + body + "</s:Body></s:Envelope>",
         "s:Sender"},
        {"no Action", envelope("", body), "s:Sender"},
        {"an action of another service",
         envelope("<a:Action>http://other.org/IClient/Login</a:Action>", body), "s:Sender"},
        {"addressed elsewhere", envelope(header("Login", "http://127.0.0.1:6699/Other"), body), "s:Sender"},
        {"reply elsewhere",
         envelope("<a:Action>http://tempuri.org/IClient/Login</a:Action><a:ReplyTo><a:Address>http://x/</"
                  "a:Address>"
                  "</a:ReplyTo>",
                  body),
         "s:Sender"},
        {"an unknown header that must be understood",
         envelope(header("Login") + "<x:Session xmlns:x=\"urn:x\" s:mustUnderstand=\"1\">1</x:Session>",
                  body),
         "s:MustUnderstand"},
        {"body element unlike the Action",
         envelope(header("Login"), "<Logout xmlns=\"http://tempuri.org/\"/>"), "s:Sender"},
        {"body element outside the namespace", envelope(header("Login"), "<Login><k>v</k></Login>"),
         "s:Sender"},
        {"two body elements", envelope(header("Login"), body + body), "s:Sender"},
        {"a parameter with an element inside",
         envelope(header("Login"), "<Login xmlns=\"http://tempuri.org/\"><k><i/></k></Login>"), "s:Sender"},
        {"a parameter with an attribute",
         envelope(header("Login"), "<Login xmlns=\"http://tempuri.org/\"><k a=\"1\">v</k></Login>"),
         "s:Sender"},
        {"an undeclared prefix",
         envelope(header("Login"), "<Login xmlns=\"http://tempuri.org/\"><p:k>v</p:k></Login>"), "s:Sender"},
        {"a document type", "<!DOCTYPE s:Envelope>" + envelope(header("Login"), body), "s:Sender"},
    };
    for (const auto& item : cases) {
        const auto result = read(item.document);
        // ASSERT stops the whole test at the first accepted document, so the cases after it go
        // unchecked until that one is refused again.
        ASSERT_TRUE(std::holds_alternative<SoapRequestReader::Refusal>(result)) << item.name;
        EXPECT_EQ(std::get<SoapRequestReader::Refusal>(result).code, item.code) << item.name;
    }
}

} // namespace
