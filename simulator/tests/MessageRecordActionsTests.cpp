/*
 * Tests the message record of a watch. Entries the simulated service records for watch 2001 reach
 * account 1001's message list once each, and they count as unread until that list is read.
 * Refusals are also tested. A watch of another account answers Code 2. A request built by hand
 * whose parameters fit no form of GetMessage is logged with a problem and never answered, so the
 * caller sees only its timeout text.
 */
#include "platform/core/RunLoop.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class MessageRecordActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }
    long long unreadMessages(const std::string& loginId) {
        // The value stays -1 when the store lists no unread counts for watch 2001, which keeps a
        // missing row apart from a count of zero.
        long long message = -1;
        service.withStore([&](simulator::SimulatorStore& store) {
            for (const auto& counts : store.unread(loginId))
                if (counts.deviceId == "2001")
                    message = counts.message;
        });
        return message;
    }
};

TEST_F(MessageRecordActionsTest, EachRecordEntryReachesTheAccountOnceAndCountsAsUnread) {
    ASSERT_TRUE(service.recordMessage("2001", 2, "1002,Grandma", "Grandma asks to follow Lily"));
    ASSERT_TRUE(service.recordMessage("2001", 120, "22.54-114.05", "SOS"));
    // A watch the store does not know is refused, and nothing is counted for it.
    EXPECT_FALSE(service.recordMessage("9999", 5, "", "no such watch"));
    EXPECT_EQ(unreadMessages("1001"), 2);

    const json reply = call(ServiceActions::getMessage(TestWatch::named(std::string("2001"))));
    EXPECT_EQ(reply["Code"], 1);
    const json& list = reply["List"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["Type"], "2");
    EXPECT_EQ(list[0]["DeviceID"], "2001");
    EXPECT_EQ(list[0]["Content"], "1002,Grandma");
    EXPECT_EQ(list[0]["Message"], "Grandma asks to follow Lily");
    // CreateTime is checked only by length: 19 characters, the length of the date-time format.
    EXPECT_EQ(list[0]["CreateTime"].get<std::string>().size(), std::string("yyyy/MM/dd HH:mm:ss").size());
    EXPECT_EQ(list[1]["Type"], "120");
    // Reading the list marks the entries read and empties the list for the next request.
    EXPECT_EQ(unreadMessages("1001"), 0);
    EXPECT_EQ(call(ServiceActions::getMessage(TestWatch::named(std::string("2001"))))["List"], json::array());
}

TEST_F(MessageRecordActionsTest, AWatchOfAnotherAccountOrAnotherFormIsRefused) {
    EXPECT_EQ(call(ServiceActions::getMessage(TestWatch::named(std::string("2003"))))["Code"], 2);

    auto replies = std::make_shared<simulator::testing::Replies>();
    auto swapped = WebService::newWithWebServiceActionAndDelegate("GetMessage", replies);
    // The parameters are set by hand on a WebService. These names match no form the service
    // accepts for GetMessage.
    swapped->setWebServiceParameter({{"deviceId", "2001"}, {"loginId", "1001"}});
    const std::size_t before = service.requestCount();
    swapped->getWebServiceResult("GetMessageResult");
    // The service logs the request as it arrives, so the run loop turns until the log grows by
    // one.
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return service.requestCount() == before + 1; }));
    EXPECT_NE(service.requests().back().problem.find("match no form"), std::string::npos);
    // No answer comes, so after 20 seconds of manual time the only reply delivered is the timeout
    // text.
    clock.advanceSeconds(20);
    EXPECT_EQ(replies->texts, std::vector<std::string>{"Time Out."});
}

} // namespace
