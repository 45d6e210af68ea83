#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Actions = ServiceActions;

// A watch that nobody has bound yet, beside the demo's.
const json kUnboundWatch = json::parse(R"({"devices": [{"DeviceID": "2009", "BindNumber": "860000000000009",
                                                         "BabyName": "", "UserId": ""}]})");

class BindingActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        ASSERT_TRUE(service.loadFixture(kUnboundWatch));
        signIn("1002");
    }

    std::vector<std::string> boundTo(const std::string& loginId) {
        std::vector<std::string> ids;
        service.withStore([&](simulator::SimulatorStore& store) {
            for (const json& watch : store.devicesOf(loginId))
                ids.push_back(net::jsonText(watch, "DeviceID").value_or(""));
        });
        return ids;
    }
};

TEST_F(BindingActionsTest, TheCheckSaysHowABindNumberCanBeBound) {
    const struct {
        const char* loginId;
        const char* bindNumber;
        int code;
        const char* message;
    } cases[] = {
        {"1002", "860000000000009", 2, "device_needs_name"},
        {"1002", "860000000000003", 1, "device_can_be_bound"},
        {"1002", "860099", 3, "device_no_exist"},
        {"1002", "", 3, "device_no_exist"},
        {"1001", "860000000000001", 4, "equipment_has_been_associated"},
    };
    for (const auto& [loginId, bindNumber, code, message] : cases) {
        signIn(loginId);
        const json answer = call(Actions::linkDeviceCheck(std::string(bindNumber)));
        EXPECT_EQ(answer["Code"], code) << bindNumber;
        EXPECT_EQ(answer["Message"], message) << bindNumber;
        EXPECT_EQ(answer.contains("DeviceId"), code == 1) << bindNumber;
    }
    signIn("1002");
    EXPECT_EQ(call(Actions::linkDeviceCheck(std::string("860000000000003")))["DeviceId"], "2003");
}

TEST_F(BindingActionsTest, TheFirstParentNamesANewWatchAndAdministersIt) {
    const json bound = call(Actions::linkDevice(std::string("Ada"), std::string("860000000000009"),
                                                Actions::LanguageSource::Phone));
    EXPECT_EQ(bound["Code"], 1);
    EXPECT_EQ(boundTo("1002"), std::vector<std::string>{"2009"});
    const json listed = call(Actions::getDeviceList());
    ASSERT_EQ(listed["deviceList"].size(), 1u);
    EXPECT_EQ(listed["deviceList"][0]["BabyName"], "Ada");
    EXPECT_EQ(listed["deviceList"][0]["UserId"], "1002");

    EXPECT_EQ(call(Actions::linkDeviceCheck(std::string("860000000000009")))["Code"], 4);
    EXPECT_EQ(call(Actions::linkDevice(std::string("Ada"), std::string("860000000000009"),
                                       Actions::LanguageSource::Phone))["Code"],
              4);
}

TEST_F(BindingActionsTest, AWatchWithAnAdministratorWaitsForItsApproval) {
    const json asked =
        call(Actions::linkDeviceWithRelation(std::string("1"), std::string("Dad"),
                                             std::string("860000000000003"), Actions::LanguageSource::Phone));
    EXPECT_EQ(asked["Code"], 2);
    EXPECT_EQ(asked["Message"], "wait_admin_confirm");
    EXPECT_TRUE(boundTo("1002").empty());

    signIn("1003");
    const json entries = call(Actions::getNotification())["Notification"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["Type"], 2);
    EXPECT_EQ(entries[0]["DeviceID"], "2003");
    EXPECT_EQ(entries[0]["Content"], "1002,New parent");
    EXPECT_TRUE(service.approveAssociation("2003", "1002"));
    EXPECT_EQ(boundTo("1002"), std::vector<std::string>{"2003"});
}

TEST_F(BindingActionsTest, AnUnknownWatchOrASwappedFormIsRefused) {
    EXPECT_EQ(call(Actions::linkDevice(std::string("x"), std::string("860099"),
                                       Actions::LanguageSource::Phone))["Code"],
              3);
    const ServiceRequest swapped{"LinkDeviceCheck", {{"bindNumber", "860000000000009"}, {"loginId", "1002"}}};
    EXPECT_EQ(call(swapped), json::object());
    EXPECT_NE(service.requests().back().problem.find("match no form"), std::string::npos);
}

} // namespace
