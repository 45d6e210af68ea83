/*
 * Drives an HttpServer on its own thread through raw loopback sockets and compares replies byte
 * for byte. The tests cover parsing and refusals, closing and raw answers, pipelining that never
 * re-enters the handler, half-closed clients, and the idle time-out on a manual clock.
 * closedByServer() peeks without blocking, so a check reports the state at that instant instead of
 * waiting for the server to act.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/tests/LoopbackClient.h"
#include "platform/net/tests/ServerThread.h"

#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using net::testing::connectTo;
using net::testing::exchange;
using net::testing::readAtLeast;
using net::testing::readToEnd;
using net::testing::sendAll;
using net::testing::ServerThread;

// Whether the server has closed the connection, without waiting for it to do so (a close with bytes
// of ours still unread resets it).
bool closedByServer(int fd) {
    char byte;
    // MSG_PEEK leaves any byte unread, and MSG_DONTWAIT makes an open, silent connection return
    // EAGAIN, which counts as not closed.
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

TEST(HttpServer, AnswersRequestsInOrderAndRefusesWhatItCannotRead) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        const net::HttpRequest& request = exchange->request();
        // Echoing method, target and body shows exactly what the server parsed.
        exchange->respond({200, {}, request.method + " " + request.url + " " + request.body});
    });
    // 70 KiB of header exceeds the default 64 KiB head limit, so it must give 431.
    const std::string bigHeader(70 * 1024, 'x');
    // Echoed bodies join method, target and body with spaces: "POST /Client abc" is 16 bytes, and
    // a GET with no body gives "GET /a " with a trailing space, 7 bytes. The first pipelined
    // request has no Connection header, so its reply lacks "Connection: close". Every refusal is
    // an empty reply that closes.
    const struct {
        const char* name;
        std::string request;
        std::string reply;
    } cases[] = {
        {"one request", "POST /Client HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc",
         "HTTP/1.1 200 OK\r\nContent-Length: 16\r\nConnection: close\r\n\r\nPOST /Client abc"},
        {"pipelined", "GET /a HTTP/1.1\r\nHost: h\r\n\r\nGET /b HTTP/1.1\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nGET /a HTTP/1.1 200 OK\r\nContent-Length: "
         "7\r\nConnection: "
         "close\r\n\r\nGET /b "},
        {"malformed", "garbage\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"bad header", "GET / HTTP/1.1\r\nno colon\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"bad length", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"a NUL in a header", std::string("GET / HTTP/1.1\r\nX-Note: a") + '\0' + "b\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"a NUL in the target", std::string("GET /a") + '\0' + "b HTTP/1.1\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"a line feed inside a header", "GET / HTTP/1.1\r\nX-Note: a\nb\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"a carriage return inside a header", "GET / HTTP/1.1\r\nX-Note: a\rb\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"no length", "POST / HTTP/1.1\r\n\r\n",
         "HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"too large", "POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
         "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"huge head", "GET / HTTP/1.1\r\nX: " + bigHeader + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
    };
    // Each case is sent as one request text and its whole reply compared.
    for (const auto& item : cases)
        EXPECT_EQ(exchange(server.port(), item.request), item.reply) << item.name;
}

TEST(HttpServer, AnExchangeCanCloseWithoutReplyOrWriteRawBytes) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        if (exchange->request().url == "/close")
            exchange->close();
        else
            exchange->respondRaw("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut");
        // After either call the exchange reports itself closed, so it cannot be answered twice.
        EXPECT_FALSE(exchange->isOpen());
    });
    // An empty reply shows that the server closed without writing anything.
    EXPECT_EQ(exchange(server.port(), "GET /close HTTP/1.1\r\n\r\n"), "");
    // The raw bytes arrive as written, though their Content-Length promises more than "cut".
    EXPECT_EQ(exchange(server.port(), "GET /raw HTTP/1.1\r\n\r\n"),
              "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut");
}

TEST(HttpServer, PipelinedRequestsAreAnsweredInOrderAndNeverFromInsideAReply) {
    // The handler answers under a lock of its own, as the simulated service does: a handler called
    // again from inside its reply would find the lock taken.
    std::mutex lock;
    ServerThread server([&lock](std::shared_ptr<net::HttpExchange> exchange) {
        // try_to_lock rather than a blocking lock: a handler re-entered from inside its own reply
        // answers 500 instead of deadlocking the test.
        std::unique_lock held(lock, std::try_to_lock);
        exchange->respond({held.owns_lock() ? 200 : 500, {}, exchange->request().url});
    });
    // Both requests go in one send, so the second is already buffered when the first is answered.
    const std::string request = "POST /first HTTP/1.1\r\nContent-Length: 0\r\n\r\n"
                                "POST /second HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(exchange(server.port(), request),
              "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n/first"
              "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\n/second");
}

TEST(HttpServer, AClientThatHalfClosesAfterSendingIsStillAnswered) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        if (exchange->request().url == "/now") {
            exchange->respond({200, {}, "now"});
            return;
        }
        // Answered from the loop, once the end of the client's stream has most likely been read.
        core::RunLoop::current().post([exchange] { exchange->respond({200, {}, "later"}); });
    });
    for (const std::string target : {"/now", "/later"}) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        // Each connection carries two pipelined requests; "/second" takes the posted path, so its
        // answer is always "later".
        ASSERT_TRUE(sendAll(fd, "GET " + target + " HTTP/1.1\r\n\r\nGET /second HTTP/1.1\r\n\r\n"));
        ::shutdown(fd, SHUT_WR);
        // This can finish because the server closes once it has answered both and no further
        // request can arrive.
        const std::string reply = readToEnd(fd);
        ::close(fd);
        const std::string body = target.substr(1);
        // E.g. for "/now" the first body is "now", so its Content-Length is 3.
        EXPECT_EQ(reply, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                             body + "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nlater")
            << target;
    }
}

TEST(HttpServer, AConnectionThatKeepsTheServerWaitingEndsAfterTheIdleTimeOut) {
    // Time moves only when the test advances it, so the time-out is checked to the second.
    core::ManualClockScope clock;
    std::atomic<int> heldCount{0};
    // Keeping the exchanges alive keeps them unanswered; dropping one would abandon its
    // connection.
    std::vector<std::shared_ptr<net::HttpExchange>> held; // on the server's thread only
    net::HttpServer::Limits limits;
    // 30 s keeps the steps below short and exact.
    limits.idleTimeout = std::chrono::seconds(30);
    ServerThread server(
        [&](std::shared_ptr<net::HttpExchange> exchange) {
            if (exchange->request().url == "/hold") {
                held.push_back(std::move(exchange));
                ++heldCount;
            } else {
                exchange->respond({200, {}, "ok"});
            }
        },
        limits);
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    const auto answeredConnection = [&] {
        const int fd = connectTo(server.port());
        EXPECT_TRUE(sendAll(fd, "GET / HTTP/1.1\r\n\r\n"));
        EXPECT_EQ(readAtLeast(fd, answer.size()), answer); // accepted and answered: the wait starts
        return fd;
    };

    const int idle = answeredConnection();
    // One second short of the time-out, counted from the answer, the connection must stay.
    clock.advanceSeconds(29);
    EXPECT_FALSE(closedByServer(idle));
    clock.advanceSeconds(1);
    EXPECT_TRUE(closedByServer(idle));

    // A request that trickles in has the time-out from its first byte, however often a byte comes
    // (each byte is read within the step of time it was sent in).
    const int trickling = answeredConnection();
    // Six bytes ten seconds apart span 60 s, but the time-out counts from the first "G", so the
    // server closes at 30 s despite a byte every 10 s.
    for (int step = 0; step < 6; ++step) {
        sendAll(trickling, "G");
        clock.advanceSeconds(10);
    }
    EXPECT_TRUE(closedByServer(trickling));

    // While the handler has the request, the client waits on the server, not the other way round.
    const int waiting = answeredConnection();
    ASSERT_TRUE(sendAll(waiting, "GET /hold HTTP/1.1\r\n\r\n"));
    // Waits until the handler holds the request, so the clock advance below falls inside
    // Answering.
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return heldCount == 1; }));
    // 120 s is four time-outs, yet the connection stays because no wait for the client runs while
    // the handler has the request.
    clock.advanceSeconds(120);
    EXPECT_FALSE(closedByServer(waiting));

    // All three descriptors are the test's to close, whatever the server did to its ends.
    for (const int fd : {idle, trickling, waiting})
        ::close(fd);
}

} // namespace
