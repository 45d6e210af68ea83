#include "simulator/SoapReplyWriter.h"

#include "platform/net/XmlText.h"

namespace simulator {
namespace {

constexpr const char* kEnvelopeStart = "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                                       "xmlns:a=\"http://www.w3.org/2005/08/addressing\">";

} // namespace

std::string SoapReplyWriter::response(const std::string& serviceNamespace, const std::string& action,
                                      const std::string& resultText, Shape shape) {
    const std::string uri = net::xmlEscaped("http://" + serviceNamespace + "/");
    // With prefixedResult, "Login" gives "b:LoginResult". The "b" prefix is declared on the
    // response element with the same service URI, so the result element stays in the service
    // namespace.
    const std::string result = (shape.prefixedResult ? "b:" : "") + action + "Result";
    std::string out = kEnvelopeStart;
    out += "<s:Header><a:Action s:mustUnderstand=\"1\">" + uri + "IClient/" + action +
           "Response</a:Action></s:Header>";
    out += "<s:Body><" + action + "Response xmlns=\"" + uri + "\"";
    if (shape.prefixedResult)
        out += " xmlns:b=\"" + uri + "\"";
    out += ">";
    if (shape.emptyResult)
        out += "<" + result + "/>";
    else
        out += "<" + result + ">" + net::xmlEscaped(resultText) + "</" + result + ">";
    out += "</" + action + "Response></s:Body></s:Envelope>";
    return out;
}

std::string SoapReplyWriter::fault(const std::string& code, const std::string& reason) {
    std::string out = kEnvelopeStart;
    out += "<s:Header><a:Action "
           "s:mustUnderstand=\"1\">http://www.w3.org/2005/08/addressing/soap/fault</a:Action>"
           "</s:Header><s:Body><s:Fault><s:Code><s:Value>";
    out += net::xmlEscaped(code);
    out += "</s:Value></s:Code><s:Reason><s:Text xml:lang=\"en\">";
    out += net::xmlEscaped(reason);
    out += "</s:Text></s:Reason></s:Fault></s:Body></s:Envelope>";
    return out;
}

} // namespace simulator
