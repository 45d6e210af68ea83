#pragma once

#include "platform/core/ManualClock.h"
#include "platform/core/tests/TemporaryHome.h"
#include "service/WebService.h"
#include "simulator/SimulatedService.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct ServiceRequest;

namespace simulator::testing {

// Keeps the result text, or the error text, of each request it hears of.
class Replies final : public WebServiceProtocol {
public:
    void WebServiceGetCompleted(WebService& request) override {
        texts.push_back(request.soapResults().value_or(""));
    }
    void WebServiceGetErrorError(WebService&, const std::string& error) override { texts.push_back(error); }
    std::vector<std::string> texts;
};

// A started simulator in a temporary home, the client pointed at it, on virtual time.
class SimulatorTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the next requests speak for this account.
    void signIn(const std::string& loginId);

    // Sends the request and answers its reply object (an empty object when the reply is not one).
    nlohmann::json call(const ServiceRequest& request);

    core::ManualClockScope clock;
    SimulatedService service;
};

} // namespace simulator::testing
