#pragma once

#include "simulator/ServiceCall.h"

#include <string>
#include <string_view>
#include <variant>

namespace simulator {

// Reads a request envelope as strictly as the service does: a SOAP 1.2 envelope with namespaces
// resolved, a WS-Addressing Action naming "http://<namespace>/IClient/<action>", a To addressed to
// the service's path, an anonymous ReplyTo, and a body with exactly one element named after the
// action in the service namespace, holding one text-only element per parameter.
class SoapRequestReader {
public:
    struct Refusal {
        std::string code;   // the SOAP fault code: "s:Sender" or "s:VersionMismatch"
        std::string reason; // what was wrong
    };

    static std::variant<ServiceCall, Refusal>
    read(std::string_view document, const std::string& serviceNamespace, const std::string& servicePath);
};

} // namespace simulator
