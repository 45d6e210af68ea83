#include "platform/core/ManualClock.h"
#include "platform/core/Thread.h"
#include "platform/net/CurlClient.h"
#include "platform/net/CurlLoopDriver.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/tests/OpenConnections.h"
#include "platform/net/tests/ServerThread.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using net::testing::connectionsOpenTo;
using net::testing::ServerThread;

// A body as large as the path asks ("/<bytes>"), in letters that tell its pieces' order apart.
std::string bodyOfSize(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + (i * 7919) % 26);
    return body;
}

ServerThread sizedBodyServer() {
    return ServerThread([](std::shared_ptr<net::HttpExchange> exchange) {
        exchange->respond({200, {}, bodyOfSize(std::stoul(exchange->request().url.substr(1)))});
    });
}

// Where and how one request ended.
class Outcome final : public net::HttpConnectionDelegate {
public:
    void connectionDidFinishLoading(net::HttpConnection&) override { end(true); }
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override { end(false); }

    bool ended() const { return ended_.load(); }

    bool finished = false;
    std::thread::id thread;
    std::function<void()> atEnd; // on the thread that hears the end

private:
    void end(bool success) {
        finished = success;
        thread = std::this_thread::get_id();
        if (atEnd)
            atEnd();
        ended_ = true;
    }

    std::atomic<bool> ended_{false};
};

std::shared_ptr<Outcome> get(const std::string& url) {
    auto outcome = std::make_shared<Outcome>();
    if (!net::HttpConnection::connectionWithRequest({"GET", url, {}, ""}, outcome))
        return nullptr;
    return outcome;
}

// A post of the body, run on this thread's loop to its end.
std::shared_ptr<Outcome> post(const std::string& url, const std::string& body) {
    auto outcome = std::make_shared<Outcome>();
    EXPECT_TRUE(net::HttpConnection::connectionWithRequest({"POST", url, {}, body}, outcome));
    EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return outcome->ended(); }));
    return outcome;
}

class ConnectionPoolTest : public ::testing::Test {
protected:
    core::ManualClockScope clock;
};

TEST_F(ConnectionPoolTest, ABurstOfRequestsLeavesNoMoreThanTheKeptConnectionsOpen) {
    const ServerThread server = sizedBodyServer();
    for (const std::size_t burst : {16u, 64u}) {
        std::vector<std::shared_ptr<Outcome>> outcomes;
        for (std::size_t i = 0; i < burst; ++i)
            outcomes.push_back(get(server.url("/100")));
        ASSERT_TRUE(core::RunLoop::current().runUntil(
            [&] {
                return std::ranges::all_of(outcomes, [](const auto& outcome) { return outcome->ended(); });
            },
            std::chrono::seconds(60)));
        EXPECT_TRUE(std::ranges::all_of(outcomes, [](const auto& outcome) { return outcome->finished; }));
        EXPECT_LE(connectionsOpenTo(server.port()).size(), net::CurlClient::kKeptConnections)
            << "after a burst of " << burst;
    }
}

// A reused connection that closes once the peer has read a request, without a reply: the request
// fails and is never sent again, since the peer may have acted on it. Bodies are sent whole, large
// ones in many pieces. (Every request the application posts has a body.)
TEST_F(ConnectionPoolTest, APostWhoseReusedConnectionClosesWithoutAReplyFailsAndIsNotSentAgain) {
    std::atomic<int> received{0};
    std::atomic<bool> closeNext{false};
    const ServerThread server([&](std::shared_ptr<net::HttpExchange> exchange) {
        ++received;
        if (closeNext)
            exchange->close();
        else
            exchange->respond({200, {}, std::to_string(exchange->request().body.size())});
    });
    for (const std::size_t size : {std::size_t{1}, std::size_t{300}, std::size_t{3'000'000}}) {
        SCOPED_TRACE(size);
        closeNext = false;
        const int before = received;
        EXPECT_TRUE(post(server.url("/"), bodyOfSize(size))->finished);
        ASSERT_EQ(connectionsOpenTo(server.port()).size(), 1u) << "the connection is kept for the next";
        closeNext = true;
        EXPECT_FALSE(post(server.url("/"), bodyOfSize(size))->finished);
        EXPECT_EQ(received, before + 2) << "the second request reached the peer once";
    }
}

// A peer that reads a post and goes away, connection and listener both, before it answers: curl
// finds the reused connection dead with nothing received, tries a fresh one, is refused, and the
// post fails. The requests after it, to a peer that is there, are sent and answered: nothing of the
// failed one stays behind in the client (curl kept its wish to rewind that post's body with the
// handle, and every later request on the handle failed before it was sent).
TEST_F(ConnectionPoolTest, APostWhosePeerWentAwayLeavesTheNextRequestsWhole) {
    std::atomic<bool> goAway{false};
    ServerThread* leaving = nullptr;
    ServerThread gone([&](std::shared_ptr<net::HttpExchange> exchange) {
        if (goAway)
            leaving->server().close();
        else
            exchange->respond({200, {}, exchange->request().body});
    });
    leaving = &gone;
    ASSERT_TRUE(post(gone.url("/"), "body")->finished);
    goAway = true;
    EXPECT_FALSE(post(gone.url("/"), "body")->finished);

    const ServerThread there([](std::shared_ptr<net::HttpExchange> exchange) {
        exchange->respond({200, {}, exchange->request().body});
    });
    for (std::size_t request = 0; request <= net::CurlClient::kKeptHandles; ++request) {
        SCOPED_TRACE(request);
        EXPECT_TRUE(post(there.url("/"), "body")->finished);
    }
}

// A peer on a loopback port that reads one request whole, answers it and closes, noting how many
// TCP segments with data carried the request: the kernel's count, which reads could not tell (two
// writes read late come in one read).
class SegmentCountingPeer {
public:
    SegmentCountingPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }
    ~SegmentCountingPeer() {
        ::shutdown(listener_, SHUT_RDWR); // ends a wait for a connection that never came
        thread_.join();
        ::close(listener_);
    }
    SegmentCountingPeer(const SegmentCountingPeer&) = delete;
    SegmentCountingPeer& operator=(const SegmentCountingPeer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Once the request has been read whole.
    std::atomic<int> dataSegments{0};

private:
    void serveOne() {
        const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;
        std::string request;
        std::size_t whole = std::string::npos;
        char buffer[65536];
        while (request.size() < whole) {
            const ssize_t read = ::recv(peer, buffer, sizeof buffer, 0);
            if (read <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(read));
            const std::size_t headEnd = request.find("\r\n\r\n");
            const std::size_t length = request.find("Content-Length: ");
            if (headEnd != std::string::npos && length != std::string::npos)
                whole = headEnd + 4 + std::stoul(request.substr(length + 16));
        }
        tcp_info info{};
        socklen_t size = sizeof info;
        if (request.size() == whole && ::getsockopt(peer, IPPROTO_TCP, TCP_INFO, &info, &size) == 0)
            dataSegments = static_cast<int>(info.tcpi_data_segs_in);
        const std::string_view reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(peer);
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// The head and a small body leave in one write, so the peer wakes once for the request.
TEST_F(ConnectionPoolTest, ASmallPostLeavesInOneWrite) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{1024}, std::size_t{8192}}) {
        SCOPED_TRACE(size);
        SegmentCountingPeer peer;
        EXPECT_TRUE(post(peer.url(), bodyOfSize(size))->finished);
        EXPECT_EQ(peer.dataSegments, 1);
    }
}

TEST_F(ConnectionPoolTest, RequestsOfDifferentThreadsGoOverOneConnection) {
    const ServerThread server = sizedBodyServer();
    const auto first = get(server.url("/10"));
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return first->ended(); }));
    const std::set<unsigned long> connection = connectionsOpenTo(server.port());
    ASSERT_EQ(connection.size(), 1u);

    for (const char* name : {"first worker", "second worker"}) {
        std::shared_ptr<Outcome> outcome;
        std::thread::id worker;
        std::set<unsigned long> openAtItsEnd;
        core::Thread thread(name, [&] {
            worker = std::this_thread::get_id();
            outcome = get(server.url("/20"));
            outcome->atEnd = [&] { openAtItsEnd = connectionsOpenTo(server.port()); };
        });
        ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return thread.isFinished(); }));
        EXPECT_TRUE(outcome->finished) << name;
        EXPECT_EQ(outcome->thread, worker) << name;
        EXPECT_EQ(openAtItsEnd, connection) << name << " took the connection the test's thread had used";
    }
}

// Requests one after the other on the thread that starts the first: each one's end starts the next.
// Bodies of the sizes given in turn, in pieces and gathered in turn; each is noted as heard whole
// or not, with the thread that heard its end.
class RequestChain final : public net::HttpConnectionDelegate,
                           public std::enable_shared_from_this<RequestChain> {
public:
    RequestChain(std::string url, std::vector<std::size_t> sizes, int requests)
        : url_(std::move(url)), sizes_(std::move(sizes)), requests_(requests) {}

    void startNext() {
        if (static_cast<int>(heard.size()) == requests_)
            return;
        const std::size_t size = sizes_[heard.size() % sizes_.size()];
        const auto delivery = heard.size() % 2 == 0 ? net::BodyDelivery::Pieces : net::BodyDelivery::Gathered;
        body_.clear();
        expected_ = bodyOfSize(size);
        if (!net::HttpConnection::connectionWithRequest({"GET", url_ + std::to_string(size), {}, ""},
                                                        shared_from_this(), delivery))
            heard.push_back({false, std::this_thread::get_id()});
    }

    void connectionDidReceiveData(net::HttpConnection&, std::string_view data) override {
        body_.append(data);
    }
    void connectionDidFinishLoading(net::HttpConnection& connection) override {
        const std::string gathered = connection.takeBody();
        heard.push_back({(gathered.empty() ? body_ : gathered) == expected_, std::this_thread::get_id()});
        startNext();
    }
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override {
        heard.push_back({false, std::this_thread::get_id()});
        startNext();
    }

    struct Heard {
        bool whole = false;
        std::thread::id thread;
    };
    std::vector<Heard> heard;

private:
    std::string url_;
    std::vector<std::size_t> sizes_;
    int requests_;
    std::string body_;
    std::string expected_;
};

// Requests run on several threads at once over the shared pool, small bodies and bodies past the
// queue's budget, in pieces and gathered: each is heard whole, on the thread that started it.
TEST_F(ConnectionPoolTest, ThreadsAtOnceEachHearTheirOwnRequestsOnTheirOwnLoop) {
    const ServerThread server = sizedBodyServer();
    constexpr int kThreads = 4;
    constexpr int kRequestsEach = 24;
    const std::vector<std::size_t> sizes = {300, net::CurlLoopDriver::kQueuedByteBudget * 3 + 7, 40000};

    std::vector<std::shared_ptr<RequestChain>> chains;
    std::vector<std::thread::id> ids;
    std::vector<std::unique_ptr<core::Thread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        auto chain = std::make_shared<RequestChain>(server.url("/"), sizes, kRequestsEach);
        chains.push_back(chain);
        threads.push_back(
            std::make_unique<core::Thread>("worker " + std::to_string(t), [chain] { chain->startNext(); }));
        ids.push_back(threads.back()->id());
    }
    ASSERT_TRUE(core::RunLoop::current().runUntil(
        [&] { return std::ranges::all_of(threads, [](const auto& thread) { return thread->isFinished(); }); },
        std::chrono::seconds(120)));
    for (int t = 0; t < kThreads; ++t) {
        const auto& heard = chains[static_cast<std::size_t>(t)]->heard;
        ASSERT_EQ(heard.size(), static_cast<std::size_t>(kRequestsEach)) << "thread " << t;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_TRUE(heard[i].whole) << "thread " << t << ", request " << i;
            EXPECT_EQ(heard[i].thread, ids[static_cast<std::size_t>(t)])
                << "thread " << t << ", request " << i;
        }
    }
    EXPECT_LE(connectionsOpenTo(server.port()).size(), net::CurlClient::kKeptConnections);
}

} // namespace
