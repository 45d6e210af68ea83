#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "simulator/PushChannelServer.h"
#include "simulator/SimulatedService.h"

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
        EXPECT_EQ(::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Phone() { ::close(socket_); }
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    void say(const std::string& bytes) {
        ASSERT_EQ(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    void greet(const std::string& token) { say(json{{"token", token}}.dump() + "\n"); }

    // The next line as JSON (waiting a few seconds of real time at most); null when none came.
    json nextPayload() {
        while (buffer_.find('\n') == std::string::npos) {
            if (!readSome())
                return nullptr;
        }
        const auto end = buffer_.find('\n');
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return json::parse(line, nullptr, false);
    }
    bool hasNothingWaiting() {
        pollfd ready{socket_, POLLIN, 0};
        return buffer_.empty() && ::poll(&ready, 1, 0) == 0;
    }
    // True once the service has closed the channel.
    bool wasClosed() {
        while (readSome()) {
        }
        return closed_;
    }

private:
    bool readSome() {
        pollfd ready{socket_, POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1)
            return false;
        char chunk[4096];
        const ssize_t got = ::read(socket_, chunk, sizeof chunk);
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

class Replies final : public WebServiceProtocol {
public:
    void WebServiceGetCompleted(WebService& request) override {
        texts.push_back(request.soapResults().value_or(""));
    }
    void WebServiceGetErrorError(WebService&, const std::string& error) override { texts.push_back(error); }
    std::vector<std::string> texts;
};

class SimulatedPushTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        start({});
    }
    void TearDown() override {
        service->stop();
        TemporaryHome::TearDown();
    }
    void start(simulator::SimulatedService::Options options) {
        if (service)
            service->stop();
        service = std::make_unique<simulator::SimulatedService>(std::move(options));
        ASSERT_TRUE(service->start()) << service->problem();
        service->useAsServiceEndpoint();
    }

    json call(const ServiceRequest& request) {
        auto replies = std::make_shared<Replies>();
        request.send(replies, 0);
        if (!core::RunLoop::current().runUntil([&] { return !replies->texts.empty(); }))
            return json::object();
        return net::parseJsonObject(replies->texts.front()).value_or(json::object());
    }
    // Signs the account in from a phone with the token, as the application does.
    void signIn(const std::string& phoneNumber, const std::string& token) {
        core::UserSettings::standard().set("pToken", token);
        const json reply = call(ServiceActions::login(phoneNumber, "123456"));
        ASSERT_EQ(reply["Code"], 1);
        core::UserSettings::standard().set("LoginId", reply["LoginId"].get<std::string>());
    }
    // A phone whose channel the service has taken in under the token.
    std::unique_ptr<Phone> connect(const std::string& token) {
        const auto tokenCount = [&] {
            const auto tokens = service->pushChannelTokens();
            return std::count(tokens.begin(), tokens.end(), token);
        };
        const auto before = tokenCount();
        auto phone = std::make_unique<Phone>(service->pushPort());
        phone->greet(token);
        EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return tokenCount() > before; }));
        return phone;
    }
    bool waitForPushes(std::size_t count) {
        return core::RunLoop::current().runUntil([&] { return service->sentPushes().size() >= count; });
    }
    std::vector<std::string> watchIds(const std::string& loginId) {
        core::UserSettings::standard().set("LoginId", loginId);
        std::vector<std::string> ids;
        for (const json& watch : call(ServiceActions::getDeviceList()).value("deviceList", json::array()))
            ids.push_back(watch.value("DeviceID", ""));
        return ids;
    }
    json pollEntries(const std::string& loginId) {
        core::UserSettings::standard().set("LoginId", loginId);
        return call(ServiceActions::getNotification()).value("Notification", json::array());
    }

    core::ManualClockScope clock;
    std::unique_ptr<simulator::SimulatedService> service;
};

TEST_F(SimulatedPushTest, AnAssociationRequestReachesTheAdministratorsPhoneAndItsNextPoll) {
    signIn("13800000001", "phone-a");
    auto phone = connect("phone-a");
    ASSERT_TRUE(service->requestAssociation("2001", "1002"));
    const json payload = phone->nextPayload();
    EXPECT_EQ(payload["Content"], json::array({2, "2001", "1002,New parent"}));
    EXPECT_EQ(payload["aps"]["alert"], "New parent asks to be associated with Lily");
    EXPECT_EQ(payload["aps"]["badge"], 0);
    ASSERT_TRUE(waitForPushes(1));
    EXPECT_EQ(service->sentPushes()[0].loginId, "1001");
    EXPECT_EQ(service->sentPushes()[0].channels, 1u);

    const json entries = pollEntries("1001");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["Type"], 2);
    EXPECT_EQ(entries[0]["DeviceID"], "2001");
    EXPECT_EQ(entries[0]["Content"], "1002,New parent");
    EXPECT_EQ(entries[0]["Message"], payload["aps"]["alert"]);

    EXPECT_FALSE(service->requestAssociation("2001", "1001")); // already bound
    EXPECT_FALSE(service->requestAssociation("2999", "1002"));
    EXPECT_FALSE(service->requestAssociation("2001", "1999"));
    EXPECT_TRUE(phone->hasNothingWaiting());
}

TEST_F(SimulatedPushTest, AnApprovedRequestBindsTheWatchAndTellsTheRequester) {
    signIn("13800000002", "phone-b");
    auto phone = connect("phone-b");
    EXPECT_FALSE(service->approveAssociation("2001", "1002")); // nobody asked
    EXPECT_TRUE(watchIds("1002").empty());

    ASSERT_TRUE(service->requestAssociation("2001", "1002"));
    ASSERT_TRUE(service->approveAssociation("2001", "1002"));
    const json payload = phone->nextPayload();
    EXPECT_EQ(payload["Content"], json::array({3, "2001", ""}));
    EXPECT_EQ(watchIds("1002"), std::vector<std::string>{"2001"});
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2001", "2002"}));
    EXPECT_FALSE(service->approveAssociation("2001", "1002")); // answered already
}

TEST_F(SimulatedPushTest, ARemovedBindingLeavesTheWatchListAndIsPushed) {
    signIn("13800000001", "phone-a");
    auto phone = connect("phone-a");
    ASSERT_TRUE(service->removeBinding("1001", "2001"));
    EXPECT_EQ(phone->nextPayload()["Content"], json::array({9, "2001", ""}));
    EXPECT_EQ(watchIds("1001"), std::vector<std::string>{"2002"});
    EXPECT_EQ(pollEntries("1001")[0]["Type"], 9);
    EXPECT_FALSE(service->removeBinding("1001", "2001"));

    // A watch bound again comes after the ones still bound.
    service->withStore([](simulator::SimulatorStore& store) { store.bindDevice("1001", "2001"); });
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2002", "2001"}));
}

TEST_F(SimulatedPushTest, AChangedWatchIsListedChangedAndPushedToEveryAccountBoundToIt) {
    signIn("13800000001", "phone-a");
    auto phone = connect("phone-a");
    ASSERT_TRUE(
        service->changeWatch("2002", {{"BabyName", "Tommy"}, {"DeviceState", {{"Latitude", "22.6"}}}}));
    EXPECT_EQ(phone->nextPayload()["Content"], json::array({3, "2002", ""}));
    core::UserSettings::standard().set("LoginId", "1001");
    const json list = call(ServiceActions::getDeviceList())["deviceList"];
    EXPECT_EQ(list[1]["BabyName"], "Tommy");
    EXPECT_EQ(list[1]["DeviceState"]["Latitude"], "22.6");
    EXPECT_EQ(list[1]["DeviceState"]["Longitude"], "114.0720"); // merged, not replaced

    EXPECT_FALSE(service->changeWatch("2002", {{"DeviceID", "2005"}}));
    EXPECT_FALSE(service->changeWatch("2002", json::array()));
    EXPECT_FALSE(service->changeWatch("2999", {{"BabyName", "Nobody"}}));
    EXPECT_TRUE(phone->hasNothingWaiting());
}

TEST_F(SimulatedPushTest, PushesGoToThePhoneTheAccountSignedInOnLast) {
    signIn("13800000001", "phone-a");
    auto phoneA = connect("phone-a");
    auto phoneB = connect("phone-b");
    ASSERT_TRUE(service->sendPush("1001", 4, "2001", "", "Battery low"));
    const json payload = phoneA->nextPayload();
    EXPECT_EQ(payload["Content"], json::array({4, "2001", ""}));
    EXPECT_EQ(payload["aps"]["alert"], "Battery low");
    ASSERT_TRUE(waitForPushes(1));
    EXPECT_TRUE(phoneB->hasNothingWaiting());
    EXPECT_TRUE(pollEntries("1001").empty()); // a push alone leaves no poll entry

    signIn("13800000003", "phone-a"); // another account on the same phone takes it over
    ASSERT_TRUE(service->sendPush("1001", 4, "2001", "", "Not for this phone"));
    ASSERT_TRUE(service->sendPush("1003", 4, "2003", "", "For Grandma"));
    EXPECT_EQ(phoneA->nextPayload()["aps"]["alert"], "For Grandma");
    ASSERT_TRUE(waitForPushes(3));
    EXPECT_EQ(service->sentPushes()[1].channels, 0u);

    core::UserSettings::standard().set("LoginId", "1003");
    ASSERT_EQ(call(ServiceActions::loginOut())["Code"], 1);
    ASSERT_TRUE(service->sendPush("1003", 4, "2003", "", "Signed out"));
    ASSERT_TRUE(waitForPushes(4));
    EXPECT_EQ(service->sentPushes()[3].channels, 0u);
    EXPECT_TRUE(phoneA->hasNothingWaiting());
    EXPECT_FALSE(service->sendPush("1999", 4, "2003", "", "Nobody"));
}

TEST_F(SimulatedPushTest, AChannelThatDoesNotGreetProperlyIsClosed) {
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
        Phone phone(service->pushPort());
        phone.say(greeting);
        EXPECT_TRUE(phone.wasClosed());
    }
    EXPECT_TRUE(service->pushChannelTokens().empty());

    // After a proper greeting, what the phone says is ignored and the channel stays.
    signIn("13800000001", "phone-a");
    auto phone = connect("phone-a");
    phone->say("anything at all\n{\"token\":\"phone-b\"}\n");
    ASSERT_TRUE(service->sendPush("1001", 4, "2001", "", "Still here"));
    EXPECT_EQ(phone->nextPayload()["aps"]["alert"], "Still here");
    EXPECT_EQ(service->pushChannelTokens(), std::vector<std::string>{"phone-a"});
}

TEST_F(SimulatedPushTest, TheDemoPlaysEachKindOfPushAfterTheFirstSignIn) {
    simulator::SimulatedService::Options options;
    options.pushDemo = true;
    start(options);
    signIn("13800000001", "phone-a");
    auto phone = connect("phone-a");
    const auto contentAfter = [&](double seconds) {
        clock.advanceSeconds(seconds);
        return phone->nextPayload()["Content"];
    };
    EXPECT_EQ(contentAfter(10), json::array({2, "2001", "1002,New parent"}));
    EXPECT_EQ(contentAfter(15), json::array({3, "2003", ""}));
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2001", "2002", "2003"}));
    EXPECT_EQ(contentAfter(15), json::array({4, "2003", ""}));
    EXPECT_EQ(contentAfter(15), json::array({9, "2003", ""}));
    EXPECT_EQ(watchIds("1001"), (std::vector<std::string>{"2001", "2002"}));

    signIn("13800000001", "phone-a"); // once only
    clock.advanceSeconds(60);
    EXPECT_TRUE(phone->hasNothingWaiting());
}

} // namespace
