#pragma once

#include "service/WebServiceParameter.h"

#include <string>
#include <string_view>
#include <vector>

// The SOAP 1.2 message with its WS-Addressing header that carries one action to the service.
class ServiceEnvelope {
public:
    static constexpr std::string_view kSoapNamespace = "http://www.w3.org/2003/05/soap-envelope";
    static constexpr std::string_view kAddressingNamespace = "http://www.w3.org/2005/08/addressing";
    static constexpr std::string_view kAnonymousAddress = "http://www.w3.org/2005/08/addressing/anonymous";

    // The envelope text: no XML declaration, no whitespace between elements but the two line feeds at
    // the end; the Action header "http://<serviceNamespace>/IClient/<action>", the action element in
    // the namespace "http://<serviceNamespace>/"; each parameter in list order with its value escaped,
    // a missing value as "(null)".
    static std::string text(const std::string& action, const std::vector<WebServiceParameter>& parameters,
                            const std::string& serviceEndpoint, const std::string& serviceNamespace);
};
