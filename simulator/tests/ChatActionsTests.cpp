/*
 * Checks the chat actions for signed-in account 1001: voice and text sent from the app to watch
 * 2001, messages the watch sends itself, and refused input. Each test calls an action, then reads
 * the answer's VoiceList, the stored file through served, or the unread count through unreadVoice.
 * Fetching the list delivers its entries, so the order of sends, fetches and counts within a test
 * matters.
 */
#include "platform/core/Text.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/ChatMessages.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The header and two 12.2 kbit/s frames (type byte 0x3C, 31 payload bytes).
std::string twoFrameAmr() {
    // The result is a 6-byte header plus two 32-byte frames, 70 bytes in all, so the 50-byte cut
    // used below ends 12 bytes into the second frame.
    std::string amr = "#!AMR\n";
    for (int i = 0; i < 2; ++i)
        amr += std::string(1, '\x3C') + std::string(31, '\x11');
    return amr;
}

class ChatActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }
    // Reads the bytes kept under a path straight from the store rather than through a request, so
    // the test compares what was stored and not what an action reports.
    std::optional<std::string> served(const std::string& path) {
        std::optional<std::string> file;
        service.withStore(
            [&](simulator::SimulatorStore& store) { file = simulator::ChatMessages(store).file(path); });
        return file;
    }
    // A result of -1 means the store holds no count for watch 2001, which keeps a missing record
    // apart from a real zero.
    long long unreadVoice(const std::string& loginId) {
        long long voice = -1;
        service.withStore([&](simulator::SimulatorStore& store) {
            for (const auto& counts : store.unread(loginId))
                if (counts.deviceId == "2001")
                    voice = counts.voice;
        });
        return voice;
    }
};

// A message sent from the app lists with Type 3 and the account as ObjectId, and its Length is the
// seconds passed in. The second fetch is empty because the first one delivered the message.
TEST_F(ChatActionsTest, ASentVoiceComesBackOnceAsTheSendersOwnEntryWithItsFile) {
    EXPECT_EQ(call(ServiceActions::sendDeviceVoice(TestWatch::named(std::string("2001")), twoFrameAmr(),
                                                   1))["Code"],
              1);
    const json first = call(ServiceActions::getDeviceVoice(TestWatch::named(std::string("2001"))));
    ASSERT_EQ(first["VoiceList"].size(), 1u);
    const json& entry = first["VoiceList"][0];
    EXPECT_EQ(entry["Type"], "3");
    EXPECT_EQ(entry["ObjectId"], "1001");
    EXPECT_EQ(entry["MsgType"], "0");
    EXPECT_EQ(entry["Length"], "1");
    const std::string path = entry["Path"];
    EXPECT_TRUE(path.starts_with("2001/")) << path;
    EXPECT_EQ(served(path), twoFrameAmr());
    EXPECT_EQ(call(ServiceActions::getDeviceVoice(TestWatch::named(std::string("2001"))))["VoiceList"],
              json::array());
    // The sender's own message is no unread voice for it.
    EXPECT_EQ(unreadVoice("1001"), 0);
}

// MsgType 1 marks a text. Its served file holds the UTF-8 bytes of the body: three for the first
// character and one for each ASCII letter.
TEST_F(ChatActionsTest, ATextIsKeptAsItsUtf8Body) {
    EXPECT_EQ(call(ServiceActions::sendDeviceText(TestWatch::named(std::string("2001")), std::string("中abc"),
                                                  5))["Code"],
              1);
    const json entry =
        call(ServiceActions::getDeviceVoice(TestWatch::named(std::string("2001"))))["VoiceList"][0];
    EXPECT_EQ(entry["MsgType"], "1");
    EXPECT_EQ(served(entry["Path"]), "中abc");
}

TEST_F(ChatActionsTest, WhatIsNoVoiceOrNoWatchOfTheAccountIsRefused) {
    struct Case {
        const char* what;
        ServiceRequest request;
        int code;
    };
    const std::string amr = twoFrameAmr();
    // Code 3 marks malformed or out-of-range content, and Code 2 a watch that the account does not
    // hold. A valid voice of 16 seconds is still refused because the limit is 15.
    const Case cases[] = {
        {"hex that is no AMR",
         ServiceActions::sendDeviceVoice(TestWatch::named(std::string("2001")), "RIFF....", 1), 3},
        {"an AMR cut inside a frame",
         ServiceActions::sendDeviceVoice(TestWatch::named(std::string("2001")), amr.substr(0, 50), 1), 3},
        {"the header alone",
         ServiceActions::sendDeviceVoice(TestWatch::named(std::string("2001")), "#!AMR\n", 1), 3},
        {"longer than 15 s", ServiceActions::sendDeviceVoice(TestWatch::named(std::string("2001")), amr, 16),
         3},
        {"a watch of another account",
         ServiceActions::sendDeviceVoice(TestWatch::named(std::string("2003")), amr, 1), 2},
        {"a negative length",
         ServiceActions::sendDeviceText(TestWatch::named(std::string("2001")), std::string("a"), -1), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(c.request)["Code"], c.code) << c.what;
    // None of the refused sends left an entry behind.
    EXPECT_EQ(call(ServiceActions::getDeviceVoice(TestWatch::named(std::string("2001"))))["VoiceList"],
              json::array());
    EXPECT_EQ(call(ServiceActions::getDeviceVoice(TestWatch::named(std::string("2003"))))["Code"], 2);
}

TEST_F(ChatActionsTest, TheWatchsMessagesReachEveryBoundAccountOnceAndCountAsUnread) {
    // These calls act as the watch and report whether the message was taken; bad AMR bytes and the
    // unknown watch 9999 are both turned down.
    ASSERT_TRUE(service.watchSendsVoice("2001", twoFrameAmr(), 3));
    ASSERT_TRUE(service.watchSendsText("2001", "hi"));
    EXPECT_FALSE(service.watchSendsVoice("2001", "no amr", 3));
    EXPECT_FALSE(service.watchSendsText("9999", "hi"));
    // The voice and the text each count as unread for the bound account, and listing them brings
    // the count back to zero.
    EXPECT_EQ(unreadVoice("1001"), 2);
    const json list =
        call(ServiceActions::getDeviceVoice(TestWatch::named(std::string("2001"))))["VoiceList"];
    ASSERT_EQ(list.size(), 2u);
    // A message from the watch lists with Type 1 and the watch id as its ObjectId.
    EXPECT_EQ(list[0]["Type"], "1");
    EXPECT_EQ(list[0]["ObjectId"], "2001");
    EXPECT_EQ(list[0]["Length"], "3");
    EXPECT_EQ(list[1]["MsgType"], "1");
    EXPECT_NE(list[0]["Path"], list[1]["Path"]);
    EXPECT_EQ(unreadVoice("1001"), 0);
}

} // namespace
