#pragma once

#include <string>

namespace simulator {

// The envelopes the service answers with: an action's response carrying the result text in its
// "<Action>Result" element, and a SOAP 1.2 fault.
class SoapReplyWriter {
public:
    struct Shape {
        bool prefixedResult = false; // "b:<Action>Result", which a client matching raw names misses
        bool emptyResult = false;    // "<<Action>Result/>"
    };

    static std::string response(const std::string& serviceNamespace, const std::string& action,
                                const std::string& resultText, Shape shape);
    static std::string response(const std::string& serviceNamespace, const std::string& action,
                                const std::string& resultText) {
        return response(serviceNamespace, action, resultText, Shape{});
    }
    static std::string fault(const std::string& code, const std::string& reason);
};

} // namespace simulator
