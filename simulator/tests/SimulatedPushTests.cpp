/*
 * Tests the simulated push channel. Phones connect to the service's push port over loopback
 * sockets, greet with one token line, and then receive one JSON payload per line. Accounts are
 * signed in with a stored phone token, and connect waits until the service lists the token's
 * channel. The service's announcements are then driven: association requests and approvals,
 * removed bindings, changed watches and plain pushes. The tests check the lines each phone reads
 * against the service's log of sent pushes. The helpers act on active, which a test may point at a
 * service of its own, such as the demo that plays pushes on the manual clock.
 */
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "simulator/ChatMessages.h"
#include "simulator/PushChannelServer.h"
#include "simulator/SimulatedService.h"
#include "simulator/tests/SimulatorTest.h"

#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using nlohmann::json;

// A phone's end of the push channel, played with a plain socket so that every byte is the test's.
class Phone {
public:
    explicit Phone(std::uint16_t port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connect is only recorded as a failed expectation, and the Phone is still built.
        EXPECT_EQ(::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Phone() { ::close(socket_); }
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    void say(const std::string& bytes) {
        // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE. The whole greeting must
        // go out in one send.
        ASSERT_EQ(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // A greeting is a JSON object with a string token, ended by a newline.
    void greet(const std::string& token) { say(json{{"token", token}}.dump() + "\n"); }

    // The next line as JSON (waiting a few seconds of real time at most); null when none came.
    json nextPayload() {
        // Reads continue until a whole line is buffered. Bytes after the line stay buffered for
        // the next call.
        while (buffer_.find('\n') == std::string::npos) {
            if (!readSome())
                return nullptr;
        }
        const auto end = buffer_.find('\n');
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        // With exceptions off, nlohmann::json::parse returns a discarded value for a malformed
        // line rather than throwing.
        return json::parse(line, nullptr, false);
    }
    bool hasNothingWaiting() {
        pollfd ready{socket_, POLLIN, 0};
        // A partial line already buffered counts as something waiting, as does any unread byte on
        // the socket.
        return buffer_.empty() && ::poll(&ready, 1, 0) == 0;
    }
    // True once the service has closed the channel.
    bool wasClosed() {
        // The loop drains everything until a read finds the end of the stream or nothing arrives
        // within the poll's wait.
        while (readSome()) {
        }
        return closed_;
    }

private:
    bool readSome() {
        pollfd ready{socket_, POLLIN, 0};
        // The wait is up to 5000 milliseconds of real time, apart from the manual clock.
        if (::poll(&ready, 1, 5000) != 1)
            return false;
        char chunk[4096];
        const ssize_t got = ::read(socket_, chunk, sizeof chunk);
        // A read of 0 means the service closed the channel. An error is taken as closed too.
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int socket_ = -1;
    std::string buffer_;
    bool closed_ = false;
};

// The simulator with a phone or two on its push channel; the helpers speak to `active`, the
// fixture's service unless a test starts one of its own.
class SimulatedPushTest : public simulator::testing::SimulatorTest {
protected:
    // Signs the account in from a phone with the token, as the application does.
    void signInFromPhone(const std::string& phoneNumber, const std::string& token) {
        // The token is stored before the login, and the account that logs in last with a token is
        // the one whose pushes reach that phone.
        core::UserSettings::shared().set("pToken", token);
        const json reply = call(ServiceActions::login(phoneNumber, "123456"));
        ASSERT_EQ(reply["Code"], 1);
        // The fixture then speaks as the LoginId the login answered.
        SimulatorTest::signIn(reply["LoginId"].get<std::string>());
    }
    // A phone whose channel the service has taken in under the token.
    std::unique_ptr<Phone> connect(const std::string& token) {
        // Occurrences are counted, so a token already listed still shows the new channel by a
        // higher count.
        const auto tokenCount = [&] {
            const auto tokens = active->pushChannelTokens();
            return std::count(tokens.begin(), tokens.end(), token);
        };
        const auto before = tokenCount();
        auto phone = std::make_unique<Phone>(active->pushPort());
        phone->greet(token);
        // The wait lasts until the service has taken the greeting in, so pushes sent afterwards
        // find the channel.
        EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return tokenCount() > before; }));
        return phone;
    }
    bool waitForPushes(std::size_t count) {
        // The run loop turns until the service's log holds at least count pushes.
        return core::RunLoop::current().runUntil([&] { return active->sentPushes().size() >= count; });
    }
    std::vector<std::string> watchIds(const std::string& loginId) {
        // This signs the fixture in as loginId, which later calls keep.
        SimulatorTest::signIn(loginId);
        std::vector<std::string> ids;
        for (const json& watch : call(ServiceActions::getDeviceList()).value("deviceList", json::array()))
            ids.push_back(watch.value("DeviceID", ""));
        return ids;
    }
    json pollEntries(const std::string& loginId) {
        SimulatorTest::signIn(loginId);
        return call(ServiceActions::getNotification()).value("Notification", json::array());
    }

    simulator::SimulatedService* active = &service;
};

TEST_F(SimulatedPushTest, AnAssociationRequestReachesTheAdministratorsPhoneAndItsNextPoll) {
    signInFromPhone("13800000001", "phone-a");
    auto phone = connect("phone-a");
    ASSERT_TRUE(active->requestAssociation("2001", "1002"));
    const json payload = phone->nextPayload();
    EXPECT_EQ(payload["Content"], json::array({2, "2001", "1002,New parent"}));
    EXPECT_EQ(payload["aps"]["alert"], "New parent asks to be associated with Lily");
    EXPECT_EQ(payload["aps"]["badge"], 1) << "the request's entry of the message record is unread";
    ASSERT_TRUE(waitForPushes(1));
    EXPECT_EQ(active->sentPushes()[0].loginId, "1001");
    // channels is the number of phone channels the push went out on: one here.
    EXPECT_EQ(active->sentPushes()[0].channels, 1u);

    const json entries = pollEntries("1001");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["Type"], 2);
    EXPECT_EQ(entries[0]["DeviceID"], "2001");
    EXPECT_EQ(entries[0]["Content"], "1002,New parent");
    // The poll entry carries the same sentence as the push's alert.
    EXPECT_EQ(entries[0]["Message"], payload["aps"]["alert"]);

    EXPECT_FALSE(active->requestAssociation("2001", "1001")); // already bound
    EXPECT_FALSE(active->requestAssociation("2999", "1002"));
    EXPECT_FALSE(active->requestAssociation("2001", "1999"));
    // None of the refused requests wrote anything to the phone.
    EXPECT_TRUE(phone->hasNothingWaiting());
}

TEST_F(SimulatedPushTest, AnApprovedRequestBindsTheWatchAndTellsTheRequester) {
    signInFromPhone("13800000002", "phone-b");
    auto phone = connect("phone-b");
    // Approval without a pending request is refused, and account 1002 still lists no watch.
    EXPECT_FALSE(active->approveAssociation("2001", "1002")); // nobody asked
    EXPECT_TRUE(watchIds("1002").empty());

    ASSERT_TRUE(active->requestAssociation("2001", "1002"));
    ASSERT_TRUE(active->approveAssociation("2001", "1002"));
    const json payload = phone->nextPayload();
    // Approval pushes type 3 for the watch, with an empty third element.
    EXPECT_EQ(payload["Content"], json::array({3, "2001", ""}));
    EXPECT_EQ(watchIds("1002"), std::vector<std::string>{"2001"});
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2001", "2002"}));
    EXPECT_FALSE(active->approveAssociation("2001", "1002")); // answered already
}

TEST_F(SimulatedPushTest, ARemovedBindingLeavesTheWatchListAndIsPushed) {
    signInFromPhone("13800000001", "phone-a");
    auto phone = connect("phone-a");
    ASSERT_TRUE(active->removeBinding("1001", "2001"));
    EXPECT_EQ(phone->nextPayload()["Content"], json::array({9, "2001", ""}));
    EXPECT_EQ(watchIds("1001"), std::vector<std::string>{"2002"});
    EXPECT_EQ(pollEntries("1001")[0]["Type"], 9);
    // Removing a binding that is already gone is refused.
    EXPECT_FALSE(active->removeBinding("1001", "2001"));

    // A watch bound again comes after the ones still bound.
    active->withStore([](simulator::SimulatorStore& store) { store.bindDevice("1001", "2001"); });
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2002", "2001"}));
}

TEST_F(SimulatedPushTest, AChangedWatchIsListedChangedAndPushedToEveryAccountBoundToIt) {
    signInFromPhone("13800000001", "phone-a");
    auto phone = connect("phone-a");
    // DeviceState is merged field by field: Latitude changes and Longitude keeps its value.
    ASSERT_TRUE(
        active->changeWatch("2002", {{"BabyName", "Tommy"}, {"DeviceState", {{"Latitude", "22.6"}}}}));
    EXPECT_EQ(phone->nextPayload()["Content"], json::array({3, "2002", ""}));
    signIn("1001");
    const json list = call(ServiceActions::getDeviceList())["deviceList"];
    EXPECT_EQ(list[1]["BabyName"], "Tommy");
    EXPECT_EQ(list[1]["DeviceState"]["Latitude"], "22.6");
    EXPECT_EQ(list[1]["DeviceState"]["Longitude"], "114.0720"); // merged, not replaced

    // Changing DeviceID, sending a non-object, or naming an unknown watch is refused, and nothing
    // is pushed.
    EXPECT_FALSE(active->changeWatch("2002", {{"DeviceID", "2005"}}));
    EXPECT_FALSE(active->changeWatch("2002", json::array()));
    EXPECT_FALSE(active->changeWatch("2999", {{"BabyName", "Nobody"}}));
    EXPECT_TRUE(phone->hasNothingWaiting());
}

// The service writes its own sentences, names put in, in the language each account signed in with:
// the screens show them as they come.
TEST_F(SimulatedPushTest, EachAnnouncementIsWordedInTheLanguageItsAccountSignedInWith) {
    const struct {
        const char* language;
        std::vector<std::string> alerts;
    } cases[] = {
        {"1",
         {"New parent asks to be associated with Lily", "Lily has joined your watch list",
          "Lily is no longer bound to this account", "The watch's details have changed"}},
        {"2",
         {"New parent申请关注Lily", "Lily已加入您的手表列表", "Lily已与本账号解除绑定", "手表的资料已更改"}},
        {"3",
         {"New parent申請關注Lily", "Lily已加入您的手錶列表", "Lily已與本帳號解除綁定", "手錶的資料已更改"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language setting is read at sign-in, so both accounts sign in again for each
        // language.
        core::UserSettings::shared().set("currentLanguage_phone", c.language);
        for (const char* phoneNumber : {"13800000001", "13800000002"})
            signInFromPhone(phoneNumber, std::string("phone-") + phoneNumber);
        const std::size_t before = active->sentPushes().size();
        // The four announcements are sent in a fixed order and compared, from before onwards, by
        // their index.
        ASSERT_TRUE(active->requestAssociation("2001", "1002"));
        ASSERT_TRUE(active->approveAssociation("2001", "1002"));
        ASSERT_TRUE(active->removeBinding("1002", "2001"));
        ASSERT_TRUE(active->changeWatch("2002", {{"BabyName", ""}}));
        ASSERT_TRUE(waitForPushes(before + c.alerts.size()));
        const auto pushes = active->sentPushes();
        for (std::size_t i = 0; i < c.alerts.size(); ++i)
            EXPECT_EQ(pushes[before + i].payload["aps"]["alert"], c.alerts[i]) << i;
        // A name is set again before the next language's round starts.
        ASSERT_TRUE(active->changeWatch("2002", {{"BabyName", "Tom"}}));
    }
}

TEST_F(SimulatedPushTest, PushesGoToThePhoneTheAccountSignedInOnLast) {
    signInFromPhone("13800000001", "phone-a");
    auto phoneA = connect("phone-a");
    // No account signed in with phone-b, so its channel receives nothing.
    auto phoneB = connect("phone-b");
    ASSERT_TRUE(active->sendPush("1001", 4, "2001", "", "Battery low"));
    const json payload = phoneA->nextPayload();
    EXPECT_EQ(payload["Content"], json::array({4, "2001", ""}));
    EXPECT_EQ(payload["aps"]["alert"], "Battery low");
    ASSERT_TRUE(waitForPushes(1));
    EXPECT_TRUE(phoneB->hasNothingWaiting());
    EXPECT_TRUE(pollEntries("1001").empty()); // a push alone leaves no poll entry

    signInFromPhone("13800000003", "phone-a"); // another account on the same phone takes it over
    ASSERT_TRUE(active->sendPush("1001", 4, "2001", "", "Not for this phone"));
    ASSERT_TRUE(active->sendPush("1003", 4, "2003", "", "For Grandma"));
    EXPECT_EQ(phoneA->nextPayload()["aps"]["alert"], "For Grandma");
    ASSERT_TRUE(waitForPushes(3));
    // The push for 1001 went out on no channel, since phone-a now belongs to 1003.
    EXPECT_EQ(active->sentPushes()[1].channels, 0u);

    signIn("1003");
    // After signing out, a push to 1003 is logged with 0 channels and the phone receives nothing.
    ASSERT_EQ(call(ServiceActions::loginOut())["Code"], 1);
    ASSERT_TRUE(active->sendPush("1003", 4, "2003", "", "Signed out"));
    ASSERT_TRUE(waitForPushes(4));
    EXPECT_EQ(active->sentPushes()[3].channels, 0u);
    EXPECT_TRUE(phoneA->hasNothingWaiting());
    // An unknown account is refused outright.
    EXPECT_FALSE(active->sendPush("1999", 4, "2003", "", "Nobody"));
}

TEST_F(SimulatedPushTest, AChannelThatDoesNotGreetProperlyIsClosed) {
    // The bad greetings are, in order: not JSON, a number as token, an empty token, an array, a
    // token one over maxTokenLength, and a line one over maxGreetingLength with no newline.
    const std::string greetings[] = {
        "hello\n",
        "{\"token\":5}\n",
        "{\"token\":\"\"}\n",
        "[\"phone-a\"]\n",
        "{\"token\":\"" + std::string(simulator::PushChannelServer::maxTokenLength + 1, 'a') + "\"}\n",
        std::string(simulator::PushChannelServer::maxGreetingLength + 1, 'x'),
    };
    for (const std::string& greeting : greetings) {
        SCOPED_TRACE(greeting.substr(0, 40));
        Phone phone(active->pushPort());
        phone.say(greeting);
        EXPECT_TRUE(phone.wasClosed());
    }
    // No rejected greeting left a token behind.
    EXPECT_TRUE(active->pushChannelTokens().empty());

    // After a proper greeting, what the phone says is ignored and the channel stays.
    signInFromPhone("13800000001", "phone-a");
    auto phone = connect("phone-a");
    // Lines after the greeting, even a new greeting, neither close the channel nor change its
    // token.
    phone->say("anything at all\n{\"token\":\"phone-b\"}\n");
    ASSERT_TRUE(active->sendPush("1001", 4, "2001", "", "Still here"));
    EXPECT_EQ(phone->nextPayload()["aps"]["alert"], "Still here");
    EXPECT_EQ(active->pushChannelTokens(), std::vector<std::string>{"phone-a"});
}

TEST_F(SimulatedPushTest, TheDemoPlaysEachKindOfPushAfterTheFirstSignIn) {
    simulator::SimulatedService::Options options;
    options.pushDemo = true;
    simulator::SimulatedService demo(options);
    ASSERT_TRUE(demo.start()) << demo.problem();
    demo.useAsServiceEndpoint();
    active = &demo;
    signInFromPhone("13800000001", "phone-a");
    auto phone = connect("phone-a");
    // Each step advances the manual clock, then reads the next line from the phone.
    const auto contentAfter = [&](double seconds) {
        clock.advanceSeconds(seconds);
        return phone->nextPayload()["Content"];
    };
    EXPECT_EQ(contentAfter(10), json::array({2, "2001", "1002,New parent"}));
    // This binds watch 2003 to the account, which the watch list below confirms before later steps
    // remove it again.
    EXPECT_EQ(contentAfter(15), json::array({3, "2003", ""}));
    // Meanwhile the first watch said something, without a push: a voice, then a text.
    demo.withStore([](simulator::SimulatorStore& store) {
        // Two chat messages from watch 2001 to account 1001 are found, the first of MsgType "0"
        // and the second of "1".
        const json said = simulator::ChatMessages(store).take("1001", "2001");
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0]["MsgType"], "0");
        EXPECT_EQ(said[1]["MsgType"], "1");
    });
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2001", "2002", "2003"}));
    EXPECT_EQ(contentAfter(15), json::array({4, "2003", ""}));
    EXPECT_EQ(contentAfter(15), json::array({9, "2003", ""}));
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2001", "2002"}));

    // A second sign-in does not start the demo again: 60 more seconds bring nothing.
    signInFromPhone("13800000001", "phone-a"); // once only
    clock.advanceSeconds(60);
    EXPECT_TRUE(phone->hasNothingWaiting());
}

} // namespace
