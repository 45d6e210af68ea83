#include "service/ServiceEnvelope.h"

#include "platform/net/XmlText.h"

using net::xmlEscaped;

std::string ServiceEnvelope::serviceNamespaceUri(const std::string& serviceNamespace) {
    return "http://" + serviceNamespace + "/";
}

std::string ServiceEnvelope::actionUri(const std::string& serviceNamespace, const std::string& action) {
    return "http://" + serviceNamespace + "/IClient/" + action;
}

std::string ServiceEnvelope::text(const std::string& action,
                                  const std::vector<WebServiceParameter>& parameters,
                                  const std::string& serviceEndpoint, const std::string& serviceNamespace) {
    std::string out;
    out.reserve(512);
    out += "<s:Envelope xmlns:s=\"";
    out += kSoapNamespace;
    out += "\" xmlns:a=\"";
    out += kAddressingNamespace;
    out += "\"><s:Header><a:Action>";
    out += xmlEscaped(actionUri(serviceNamespace, action));
    out += "</a:Action><a:ReplyTo><a:Address>";
    out += kAnonymousAddress;
    out += "</a:Address></a:ReplyTo><a:To s:mustUnderstand=\"1\">";
    out += xmlEscaped(serviceEndpoint);
    out += "</a:To></s:Header><s:Body><";
    out += action;
    out += " xmlns=\"";
    out += xmlEscaped(serviceNamespaceUri(serviceNamespace));
    out += "\">";
    for (const WebServiceParameter& parameter : parameters) {
        out += '<';
        out += parameter.key();
        out += '>';
        out += parameter.value() ? xmlEscaped(*parameter.value()) : std::string("(null)");
        out += "</";
        out += parameter.key();
        out += '>';
    }
    out += "</";
    out += action;
    out += "></s:Body>\n</s:Envelope>\n";
    return out;
}
