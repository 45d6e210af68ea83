/*
 * Tests the push channel, which connects to a loopback sender named in the configuration. It first
 * sends the device token line, then reads newline-separated JSON objects and hands each to
 * RemoteNotifications for delivery to its delegate. A local Sender plays the other end over a real
 * socket. Reconnect delays run on the fixture's manual clock, so time is advanced by hand and only
 * socket waits take real time. The waitFor helpers run the main loop until a condition holds or
 * five real seconds pass.
 */
#include "platform/core/Configuration.h"
#include "platform/core/RunLoop.h"
#include "platform/device/DeviceToken.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/tests/DeviceFixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace device {
namespace {

// The sending end of the channel, as the simulator plays it: a socket on 127.0.0.1 with an
// ephemeral port, listening only when told to.
class Sender {
public:
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back into
    // port_.
    Sender() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Sender() {
        closeConnection();
        ::close(listener_);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Until this is called, connections to the bound port are refused.
    void listen() { ASSERT_EQ(::listen(listener_, 4), 0); }

    // A zero timeout makes this a check without waiting: true only if a connection is already
    // queued.
    bool hasPendingConnection() {
        pollfd ready{listener_, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1;
    }
    // Waits (in real time, at most a few seconds) for the channel to connect.
    bool accept() {
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1)
            return false;
        // Any earlier connection is closed first, so connection_ always refers to the newest one.
        closeConnection();
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return connection_ >= 0;
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(connection_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The first line the channel sent (waiting a few seconds at most).
    std::string receiveLine() {
        std::string line;
        char byte;
        // Reads one byte at a time so nothing after the newline is taken from the socket; on a
        // timeout or close it returns what it has so far.
        while (line.find('\n') == std::string::npos) {
            pollfd ready{connection_, POLLIN, 0};
            if (::poll(&ready, 1, 5000) != 1 || ::read(connection_, &byte, 1) != 1)
                break;
            line += byte;
        }
        return line;
    }
    // True once the channel has closed its end (after whatever it sent before).
    bool sawClose() {
        char bytes[256];
        for (;;) {
            pollfd ready{connection_, POLLIN, 0};
            if (::poll(&ready, 1, 5000) != 1)
                return false;
            const ssize_t got = ::read(connection_, bytes, sizeof bytes);
            // A read of zero bytes is the orderly close; a read error counts as no close.
            if (got <= 0)
                return got == 0;
        }
    }
    void closeConnection() {
        if (connection_ >= 0)
            ::close(connection_);
        connection_ = -1;
    }

private:
    // -1 means no socket is open.
    int listener_ = -1;
    int connection_ = -1;
    unsigned short port_ = 0;
};

struct CollectingDelegate : RemoteNotificationsDelegate {
    std::vector<nlohmann::json> payloads;
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const nlohmann::json& payload, FetchCompletionHandler completion) override {
        payloads.push_back(payload);
        // Answers every payload, so each delivery also adds one entry to fetchResults.
        completion(BackgroundFetchResult::noData);
    }
};

class PushChannelTest : public testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        RemoteNotifications::shared().setDelegate(delegate);
        core::Configuration configuration = core::Configuration::current();
        // Points the channel at this test's sender, which is not listening yet, so each test
        // decides when a connection can succeed.
        configuration.pushChannel = sender.address();
        core::Configuration::set(configuration);
    }

    bool waitForPayloads(std::size_t count) {
        return core::RunLoop::main().runUntil([&] { return delegate->payloads.size() >= count; },
                                              std::chrono::seconds(5));
    }
    bool waitForConnection() {
        return core::RunLoop::main().runUntil([&] { return channel->isConnected(); },
                                              std::chrono::seconds(5));
    }
    bool waitUntilRefused() {
        return core::RunLoop::main().runUntil([&] { return !channel->isConnecting(); },
                                              std::chrono::seconds(5));
    }

    Sender sender;
    std::shared_ptr<CollectingDelegate> delegate = std::make_shared<CollectingDelegate>();
    // The shared notifications object both hands payloads to the delegate and records their fetch
    // results.
    std::shared_ptr<PushChannel> channel = PushChannel::create(RemoteNotifications::shared());
};

TEST_F(PushChannelTest, EachObjectLineIsDeliveredInOrderAndEverythingElseIsSkipped) {
    sender.listen();
    ASSERT_TRUE(channel->start());
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());

    // Only whole JSON objects count. The plain text, the empty line, the array, the string, the
    // unfinished object and the line with two stray bytes before {} are all skipped, while a line
    // ending in \r\n is still taken.
    sender.send("{\"aps\":{\"alert\":\"one\"},\"Content\":[\"2\",\"17\",\"5,Ann\"]}\n"
                "not json\n"
                "\n"
                "[1,2,3]\n"
                "\"text\"\n"
                "{\"broken\":\n"
                "{\"aps\":{\"alert\":\"two\"}}\r\n"
                "\xff\xfe{}\n"
                "{\"aps\":{\"alert\":\"thr");
    // The third object is split over two writes, so the channel must keep the unfinished line
    // until its end arrives.
    sender.send("ee\"}}\n");
    ASSERT_TRUE(waitForPayloads(3));
    // Running the loop once more lets any extra delivery show before the count is checked.
    core::RunLoop::main().runPending();

    ASSERT_EQ(delegate->payloads.size(), 3u);
    EXPECT_EQ(delegate->payloads[0]["Content"][2], "5,Ann");
    EXPECT_EQ(delegate->payloads[1]["aps"]["alert"], "two");
    EXPECT_EQ(delegate->payloads[2]["aps"]["alert"], "three");
    EXPECT_EQ(RemoteNotifications::shared().fetchResults().size(), 3u);
    // Bad lines do not drop the connection.
    EXPECT_TRUE(channel->isConnected());
}

TEST_F(PushChannelTest, EachConnectionFirstSaysTheTokenThatSignInSends) {
    sender.listen();
    ASSERT_TRUE(channel->start());
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());
    const std::string token = DeviceToken::text(DeviceToken::current().value());
    EXPECT_EQ(sender.receiveLine(), "{\"token\":\"" + token + "\"}\n");

    sender.closeConnection(); // the next connection says it again
    ASSERT_TRUE(
        core::RunLoop::main().runUntil([&] { return !channel->isConnected(); }, std::chrono::seconds(5)));
    // One virtual second is the delay before reconnecting after a lost connection.
    time.advanceSeconds(1);
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());
    EXPECT_EQ(sender.receiveLine(), "{\"token\":\"" + token + "\"}\n");
}

// Whichever way the line falls into reads: with its end and the next line, its end apart, or its
// first half taken before the rest.
TEST_F(PushChannelTest, AnOverlongLineIsDroppedWholeAndTheNextOneStillArrives) {
    sender.listen();
    ASSERT_TRUE(channel->start());
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());

    const std::string huge = "{\"pad\":\"" + std::string(PushChannel::maxLineLength + 10, 'x') + "\"}";
    // Split 0 sends the whole line, its newline and the next line in one write; huge.size() sends
    // the whole line without its newline; the half split sends the first half alone.
    for (const std::size_t split : {std::size_t{0}, huge.size(), huge.size() / 2}) {
        SCOPED_TRACE(split);
        delegate->payloads.clear();
        sender.send(huge.substr(0, split));
        // Lets the channel read the first part before the rest is written.
        core::RunLoop::main().runPending();
        sender.send(huge.substr(split) + "\n{\"aps\":{\"alert\":\"after\"}}\n");
        ASSERT_TRUE(waitForPayloads(1));
        core::RunLoop::main().runPending();
        ASSERT_EQ(delegate->payloads.size(), 1u);
        // Only the following line arrives; no part of the overlong one is delivered as a payload.
        EXPECT_EQ(delegate->payloads[0]["aps"]["alert"], "after");
    }
}

TEST_F(PushChannelTest, ALostConnectionIsRetriedAfterASecondOfVirtualTime) {
    sender.listen();
    ASSERT_TRUE(channel->start());
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());

    sender.closeConnection();
    ASSERT_TRUE(
        core::RunLoop::main().runUntil([&] { return !channel->isConnected(); }, std::chrono::seconds(5)));
    // At 0.9 s the reconnect has not been tried; by 1.1 s it has.
    time.advanceSeconds(0.9);
    EXPECT_FALSE(sender.hasPendingConnection());
    time.advanceSeconds(0.2);
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());
    sender.send("{\"aps\":{\"alert\":\"again\"}}\n");
    ASSERT_TRUE(waitForPayloads(1));
}

TEST_F(PushChannelTest, ARefusedConnectionIsRetriedWithADoublingDelay) {
    ASSERT_TRUE(channel->start()); // nobody listens yet: refused
    ASSERT_TRUE(waitUntilRefused());
    time.advanceSeconds(1); // the first retry, refused again; the next one waits two seconds
    ASSERT_TRUE(waitUntilRefused());

    // Listening starts only now, so the next connection comes from the retry due two seconds after
    // the second refusal.
    sender.listen();
    time.advanceSeconds(1.9);
    // At 1.9 s that retry has not yet been made.
    EXPECT_FALSE(sender.hasPendingConnection());
    time.advanceSeconds(0.2);
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());
}

TEST_F(PushChannelTest, StopClosesTheConnectionAndEndsRetrying) {
    sender.listen();
    ASSERT_TRUE(channel->start());
    ASSERT_TRUE(sender.accept());
    ASSERT_TRUE(waitForConnection());
    channel->stop();
    EXPECT_FALSE(channel->isConnected());
    // The sender sees end of stream, so stop closed the socket rather than leaving it open.
    EXPECT_TRUE(sender.sawClose());
    time.advanceSeconds(120);
    // Two minutes of virtual time bring no reconnect attempt.
    EXPECT_FALSE(sender.hasPendingConnection());
}

TEST_F(PushChannelTest, OnlyALoopbackHostAndPortIsAccepted) {
    struct Case {
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {"127.0.0.1:6701", true},
        {"127.8.9.10:6701", true},
        {"localhost:6701", true},
        {"[::1]:6701", true},
        {"192.0.2.1:6701", false},
        {"example.com:6701", false},
        {"[2001:db8::1]:1", false},
        {"127.0.0.1", false},
        {"127.0.0.1:0", false},
        {"127.0.0.1:65536", false},
        {"127.0.0.1:12ab", false},
        {":6701", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PushChannelAddress::parse(c.address).has_value(), c.accepted) << c.address;
    }
    core::Configuration configuration = core::Configuration::current();
    configuration.pushChannel = "192.0.2.1:6701";
    core::Configuration::set(configuration);
    // start() checks the configured address as well and returns false instead of connecting.
    EXPECT_FALSE(channel->start());
}

} // namespace
} // namespace device
