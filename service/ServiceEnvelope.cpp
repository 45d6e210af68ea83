/*
 * Builds the SOAP 1.2 envelope for one action by appending straight into a single string: first
 * the WS-Addressing header naming the action and the endpoint, then the action element with one
 * child element per parameter, in list order.
 */
#include "service/ServiceEnvelope.h"

#include "platform/net/XmlText.h"

using net::appendXmlEscaped;

std::string ServiceEnvelope::text(const std::string& action,
                                  const std::vector<WebServiceParameter>& parameters,
                                  const std::string& serviceEndpoint, const std::string& serviceNamespace) {
    // Written in place, each escaped piece appended as it goes: no text of its own for any part.
    std::string out;
    // This is only a starting capacity; a longer envelope grows the string as usual.
    out.reserve(512);
    out += "<s:Envelope xmlns:s=\"";
    out += kSoapNamespace;
    out += "\" xmlns:a=\"";
    out += kAddressingNamespace;
    out += "\"><s:Header><a:Action>http://";
    appendXmlEscaped(out, serviceNamespace);
    out += "/IClient/";
    appendXmlEscaped(out, action);
    out += "</a:Action><a:ReplyTo><a:Address>";
    out += kAnonymousAddress;
    out += "</a:Address></a:ReplyTo><a:To s:mustUnderstand=\"1\">";
    appendXmlEscaped(out, serviceEndpoint);
    out += "</a:To></s:Header><s:Body><";
    out += action;
    out += " xmlns=\"http://";
    appendXmlEscaped(out, serviceNamespace);
    out += "/\">";
    // Each parameter becomes <key>value</key>. The key is written unescaped and the value escaped,
    // while an absent value becomes the literal text (null).
    for (const WebServiceParameter& parameter : parameters) {
        out += '<';
        out += parameter.key();
        out += '>';
        if (parameter.value())
            appendXmlEscaped(out, *parameter.value());
        else
            out += "(null)";
        out += "</";
        out += parameter.key();
        out += '>';
    }
    out += "</";
    out += action;
    out += "></s:Body>\n</s:Envelope>\n";
    return out;
}
