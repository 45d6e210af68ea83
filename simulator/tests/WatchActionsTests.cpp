#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "simulator/SimulatedService.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class Replies final : public WebServiceProtocol {
public:
    void WebServiceGetCompleted(WebService& request) override { texts.push_back(request.soapResults().value_or("")); }
    void WebServiceGetErrorError(WebService&, const std::string& error) override { texts.push_back(error); }
    std::vector<std::string> texts;
};

class WatchActionsTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ASSERT_TRUE(service.start()) << service.problem();
        service.useAsServiceEndpoint();
        core::UserSettings::standard().set("LoginId", "1001");
    }
    void TearDown() override {
        service.stop();
        TemporaryHome::TearDown();
    }
    json call(const ServiceRequest& request) {
        auto replies = std::make_shared<Replies>();
        request.send(replies, 0);
        if (!core::RunLoop::current().runUntil([&] { return !replies->texts.empty(); }))
            return json::object();
        return net::parseJsonObject(replies->texts.front()).value_or(json::object());
    }

    core::ManualClockScope clock;
    simulator::SimulatedService service;
};

TEST_F(WatchActionsTest, DetailSettingsAndContactsOfABoundWatchOnly) {
    const json detail = call(ServiceActions::getDeviceDetail(std::string("2001")));
    EXPECT_EQ(detail["Code"], 1);
    EXPECT_EQ(detail["BabyName"], "Lily");
    EXPECT_FALSE(detail.contains("DeviceSet"));
    const json settings = call(ServiceActions::getDeviceSet(std::string("2001")));
    EXPECT_EQ(settings["SetInfo"], "1-1-1-1-0-0-0-0-0-0-0-1");
    EXPECT_TRUE(call(ServiceActions::getDeviceContact(std::string("2001")))["ContactArr"].is_array());
    EXPECT_EQ(call(ServiceActions::getDeviceDetail(std::string("9999")))["Code"], 2);
}

TEST_F(WatchActionsTest, SuccessivePollsBringNewPositions) {
    const json first = call(ServiceActions::getNotification());
    const json second = call(ServiceActions::getNotification());
    EXPECT_EQ(first["DeviceState"][0]["Latitude"], "22.5431");
    EXPECT_NE(second["DeviceState"][0]["Latitude"], first["DeviceState"][0]["Latitude"]);
    EXPECT_EQ(call(ServiceActions::refreshDeviceState(std::string("2001")))["Code"], 1);
}

TEST_F(WatchActionsTest, AddressesComeFromTheGazetteerWithinReach) {
    const json near = call(ServiceActions::getAddress(std::string("22.5432"), std::string("114.0580")));
    EXPECT_EQ(near["Code"], 1);
    EXPECT_EQ(near["Road"], "Shennan Avenue");
    EXPECT_GE(near["Nearby"].size(), 2u);
    EXPECT_EQ(call(ServiceActions::getAddress(std::string("0"), std::string("0")))["Code"], 0);
    EXPECT_EQ(call(ServiceActions::getAddress(std::string("x"), std::string("")))["Code"], 0);
}

TEST_F(WatchActionsTest, FindAndVersion) {
    EXPECT_EQ(call(ServiceActions::sendDeviceCommand(std::string("2001"), ServiceActions::DeviceCommand::Find))["Code"], 1);
    EXPECT_EQ(net::jsonInteger(call(ServiceActions::checkAppVersion()), "AppleVersion"), 10000);
}

} // namespace
