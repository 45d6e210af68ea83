#pragma once

#include <string>

class WebService;

// The delegate of a request. Both operations are optional: one that is not overridden is not called.
class WebServiceProtocol {
public:
    virtual ~WebServiceProtocol() = default;
    // The request has its result: soapResults() holds the text, tag() tells which request it was.
    virtual void WebServiceGetCompleted(WebService& /*request*/) {}
    // The request ended without a result: "The Connection is NULL", "The Connection is Error" or
    // "Time Out.". After "Time Out." the same request can still complete or fail.
    virtual void WebServiceGetErrorError(WebService& /*request*/, const std::string& /*error*/) {}
};
