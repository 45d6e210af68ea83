/*
 * Sets up and tears down the fixture the simulator tests share, and gives them signIn and call.
 * The temporary home is ready before the service starts and is torn down only after the service
 * stops. call pumps the run loop until the first reply and parses it, answering an empty object
 * when the wait fails or the text is not an object.
 */
#include "simulator/tests/SimulatorTest.h"

#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace simulator::testing {
void SimulatorTest::SetUp() {
    TemporaryHome::SetUp();
    ASSERT_TRUE(service.start()) << service.problem();
    service.useAsServiceEndpoint();
}

void SimulatorTest::TearDown() {
    service.stop();
    TemporaryHome::TearDown();
}

void SimulatorTest::signIn(const std::string& loginId) { core::UserSettings::shared().set("LoginId", loginId); }

nlohmann::json SimulatorTest::call(const ServiceRequest& request) {
    auto replies = std::make_shared<Replies>();
    request.send(replies, 0);
    if (!core::RunLoop::current().runUntil([&] { return !replies->texts.empty(); }))
        return nlohmann::json::object();
    return net::parseJsonObject(replies->texts.front()).value_or(nlohmann::json::object());
}

} // namespace simulator::testing
