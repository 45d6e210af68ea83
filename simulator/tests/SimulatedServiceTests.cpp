/*
 * Drives a started simulated service through the client's own request path and checks what it
 * answers: login codes, device lists, lost sessions, notifications, exception reports, the request
 * log, forced result texts, and state that survives a restart. Most tests use the fixture's
 * service, signIn (which only sets the LoginId setting) and call, which waits on the run loop for
 * the reply and parses it. Data is prepared through loadFixture or withStore before the requests
 * that read it. A test builds its own WebService and Replies when it needs the raw reply text or a
 * request that call cannot make.
 */
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "simulator/SimulatedService.h"
#include "simulator/SimulatorStore.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

using SimulatedServiceTest = simulator::testing::SimulatorTest;
using simulator::testing::Replies;

// Code 1 accepts and returns the account's fields; a wrong password gives 2; an unknown number, or
// empty fields, gives 3.
TEST_F(SimulatedServiceTest, LoginAnswersTheAccountOrWhyNot) {
    core::UserSettings::shared().set("pToken", "token");
    const json accepted = call(ServiceActions::login("13800000001", "123456"));
    EXPECT_EQ(accepted["Code"], 1);
    EXPECT_EQ(accepted["LoginId"], "1001");
    EXPECT_EQ(accepted["UserId"], "1001");
    EXPECT_EQ(accepted["UserType "], "1");
    EXPECT_EQ(accepted["Name"], "Demo parent");
    EXPECT_EQ(accepted["Notification"], "True");
    EXPECT_EQ(accepted["NotificationVibration"], "False");

    EXPECT_EQ(call(ServiceActions::login("13800000001", "wrong"))["Code"], 2);
    EXPECT_EQ(call(ServiceActions::login("13999999999", "123456"))["Code"], 3);
    EXPECT_EQ(call(ServiceActions::login("", ""))["Code"], 3);
}

// An account with watches gets Code 1 and one entry per watch, 2001 first and then 2002; account
// 1002 has none and gets Code 2.
TEST_F(SimulatedServiceTest, GetDeviceListListsTheAccountsWatchesOrCodeTwo) {
    signIn("1001");
    const json list = call(ServiceActions::getDeviceList());
    ASSERT_EQ(list["Code"], 1);
    ASSERT_EQ(list["deviceList"].size(), 2u);
    const json& first = list["deviceList"][0];
    EXPECT_EQ(first["DeviceID"], "2001");
    EXPECT_EQ(first["BindNumber"], "860000000000001");
    EXPECT_EQ(first.size(), 35u + 3u);
    EXPECT_EQ(first["DeviceSet"].size(), 20u);
    EXPECT_EQ(first["DeviceState"].size(), 16u);
    EXPECT_EQ(first["ContactArr"][0].size(), 8u);
    EXPECT_EQ(list["deviceList"][1]["DeviceID"], "2002");

    signIn("1002");
    EXPECT_EQ(call(ServiceActions::getDeviceList())["Code"], 2);
}

// Once the store marks the session invalid, requests answer Code 0 until a fresh login makes it
// valid again.
TEST_F(SimulatedServiceTest, AnInvalidSessionAnswersCodeZero) {
    signIn("1001");
    service.withStore([](simulator::SimulatorStore& store) { store.setSessionValid("1001", false); });
    EXPECT_EQ(call(ServiceActions::getNotification())["Code"], 0);
    EXPECT_EQ(call(ServiceActions::login("13800000001", "123456"))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::getNotification())["Code"], 1);

    core::UserSettings::shared().remove("LoginId"); // sent as "(null)"
    // With no LoginId setting the request names no signed-in account, and it is refused the same
    // way.
    EXPECT_EQ(call(ServiceActions::getDeviceList())["Code"], 0);
}

TEST_F(SimulatedServiceTest, GetNotificationCarriesCountsStatesAndEntriesOnce) {
    // The fixture gives account 1001 two notifications, and unread counts for device 2001 only.
    ASSERT_TRUE(service.loadFixture(json::parse(R"({
        "notifications": [{"LoginId": "1001", "Type": 230, "DeviceID": "2001", "Content": "", "Message": ""},
                          {"LoginId": "1001", "Type": 2, "DeviceID": "2001", "Content": "1003,Grandma",
                           "Message": "Grandma asks to follow Lily"}],
        "unread": [{"LoginId": "1001", "DeviceID": "2001", "Voice": 2, "Message": 1, "SMS": 0, "Photo": 3}]})")));
    signIn("1001");
    const json first = call(ServiceActions::getNotification());
    EXPECT_EQ(first["Code"], 1);
    // New is the sum of the fixture's unread counts: 2 + 1 + 0 + 3 = 6.
    EXPECT_EQ(first["New"], 6);
    ASSERT_EQ(first["NewList"].size(), 2u);
    EXPECT_EQ(first["NewList"][0],
              json::parse(R"({"DeviceID":"2001","Voice":2,"Message":1,"SMS":0,"Photo":3})"));
    // The second watch has no unread row in the fixture, so its Voice count is zero.
    EXPECT_EQ(first["NewList"][1]["Voice"], 0);
    ASSERT_EQ(first["DeviceState"].size(), 2u);
    EXPECT_EQ(first["DeviceState"][0]["DeviceID"], "2001");
    EXPECT_EQ(first["DeviceState"][0]["Latitude"], "22.5431");
    EXPECT_EQ(first["DeviceState"][0].size(), 15u);
    ASSERT_EQ(first["Notification"].size(), 2u);
    EXPECT_EQ(first["Notification"][0]["Type"], 230);
    EXPECT_EQ(first["Notification"][1]["Content"], "1003,Grandma");

    // The first call handed the notifications out, so the second gets an empty list.
    EXPECT_TRUE(call(ServiceActions::getNotification())["Notification"].empty());
}

// The report is stored even though no one is signed in, and it reads back from the store
// unchanged, newline included.
TEST_F(SimulatedServiceTest, ExceptionErrorKeepsTheReportWithoutASession) {
    EXPECT_EQ(call(ServiceActions::exceptionError("NSRangeException\nstack"))["Code"], 1);
    std::vector<std::string> reports;
    service.withStore([&](simulator::SimulatorStore& store) { reports = store.exceptionReports(); });
    EXPECT_EQ(reports, std::vector<std::string>{"NSRangeException\nstack"});
}

TEST_F(SimulatedServiceTest, RecordsEveryRequestAndRefusesAFormItDoesNotKnow) {
    signIn("1001");
    // Sent through ServiceActions with the key spelled loginId, so it is recorded with no problem.
    call(ServiceActions::getDeviceList());
    auto replies = std::make_shared<Replies>();
    // Sent by hand with the key spelled loginID: the service records it but matches it to no form.
    auto request = WebService::newWithWebServiceActionAndDelegate("GetDeviceList", replies);
    request->setWebServiceParameter({{"loginID", "1001"}});
    request->getWebServiceResult("GetDeviceListResult");
    auto unknown = WebService::newWithWebServiceActionAndDelegate("NoSuchAction", replies);
    unknown->getWebServiceResult("NoSuchActionResult");
    // Requests travel asynchronously, so the run loop is pumped until all three are recorded.
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return service.requestCount() == 3; }));

    const auto requests = service.requests();
    EXPECT_EQ(requests[0].action, "GetDeviceList");
    EXPECT_EQ(requests[0].parameters,
              (std::vector<std::pair<std::string, std::string>>{{"loginId", "1001"}}));
    EXPECT_EQ(requests[0].problem, "");
    EXPECT_EQ(requests[1].keys(), std::vector<std::string>{"loginID"});
    EXPECT_NE(requests[1].problem.find("match no form"), std::string::npos);
    EXPECT_NE(requests[2].problem.find("not supported"), std::string::npos);
    // Neither refused request gets a reply. Moving the virtual clock 20 seconds makes each one
    // time out, and Replies collects the timeout text for both.
    clock.advanceSeconds(20);
    EXPECT_EQ(replies->texts, (std::vector<std::string>{"Time Out.", "Time Out."}));
}

TEST_F(SimulatedServiceTest, AForgedResultTextReplacesTheHandlersReply) {
    service.setResultText("GetDeviceList", "not json at all");
    signIn("1001");
    auto replies = std::make_shared<Replies>();
    // The forced text replaces the handler's reply even though it is not JSON. call would turn it
    // into an empty object, so the raw text is read from Replies.
    ServiceActions::getDeviceList().send(replies, 0);
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return !replies->texts.empty(); }));
    EXPECT_EQ(replies->texts.front(), "not json at all");
}

TEST_F(SimulatedServiceTest, KeepsItsStateInTheDataFolderAcrossRestarts) {
    const auto folder = home() / "simulator";
    {
        // The first service lives in its own scope, so it is gone before the second opens the same
        // folder.
        simulator::SimulatedService first({.dataFolder = folder});
        ASSERT_TRUE(first.start()) << first.problem();
        first.withStore([](simulator::SimulatorStore& store) { store.setPassword("1001", "changed"); });
    }
    simulator::SimulatedService second({.dataFolder = folder});
    ASSERT_TRUE(second.start()) << second.problem();
    // Points the client at the second service instead of the fixture's.
    second.useAsServiceEndpoint();
    EXPECT_EQ(call(ServiceActions::login("13800000001", "changed"))["Code"], 1);
    // The password set through the first service's store still holds: the new one logs in and the
    // old one gets Code 2.
    EXPECT_EQ(call(ServiceActions::login("13800000001", "123456"))["Code"], 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "simulator.sqlite"));
}

// Opening a state file again finds its tables as they were: a fence made before keeps its id and
// the next one is numbered after it, not from the first id again.
TEST_F(SimulatedServiceTest, AReopenedStateFileKeepsItsFencesAndTheirNumbering) {
    const auto file = home() / "state.sqlite";
    const simulator::GeoFenceTable::Fence park{"", "2001", "Park", true, false, true, "22.5", "114.0", 300};
    {
        // This store is closed at the end of its block, before the file is opened again.
        simulator::SimulatorStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.geoFences().save(park), std::optional<std::string>("5001"));
    }
    simulator::SimulatorStore reopened(file);
    ASSERT_TRUE(reopened.isOpen());
    EXPECT_EQ(reopened.geoFences().save(park), std::optional<std::string>("5002"));
    // Both saves were for device 2001, so the reopened file lists two fences for it.
    EXPECT_EQ(reopened.geoFences().ofDevice("2001").size(), 2u);
}

} // namespace

namespace {

// Logging out ends the session, so the next request gets Code 0 until a new login restores it.
TEST_F(SimulatedServiceTest, LoginOutEndsTheSessionUntilTheNextSignIn) {
    signIn("1001");
    EXPECT_EQ(call(ServiceActions::loginOut())["Code"], 1);
    EXPECT_EQ(call(ServiceActions::getDeviceList())["Code"], 0);
    EXPECT_EQ(call(ServiceActions::login("13800000001", "123456"))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::getDeviceList())["Code"], 1);
}

} // namespace
