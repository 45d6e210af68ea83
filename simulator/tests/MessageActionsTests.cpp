#include "service/ServiceActions.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class MessageActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }
    json account() {
        json record;
        service.withStore([&](simulator::SimulatorStore& store) { record = store.account("1001")->record; });
        return record;
    }
};

TEST_F(MessageActionsTest, NotificationPreferencesAreKeptAsTheSignInAnswersThem) {
    EXPECT_EQ(call(ServiceActions::updateNotification(true, false, true))["Code"], 1);
    EXPECT_EQ(account()["Notification"], "True");
    EXPECT_EQ(account()["NotificationSound"], "False");
    EXPECT_EQ(account()["NotificationVibration"], "True");
    const json login = call(ServiceActions::login(std::string("13800000001"), std::string("123456")));
    EXPECT_EQ(login["NotificationSound"], "False");
}

TEST_F(MessageActionsTest, PreferencesOtherThanOneOrZeroAreRefused) {
    ServiceRequest request = ServiceActions::updateNotification(true, true, true);
    request.parameters[2] = WebServiceParameter("notificationSound", std::string("yes"));
    EXPECT_EQ(call(request)["Code"], 4);
    EXPECT_NE(account()["NotificationSound"], "yes");
}

} // namespace
