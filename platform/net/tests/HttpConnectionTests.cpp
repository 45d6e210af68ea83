/*
 * Tests HttpConnection against a ServerThread that answers on its own thread, under a
 * ManualClockScope so that stall deadlines pass in virtual time. Each test starts a connection
 * with connectionWithRequest and a delegate, then turns the current RunLoop until the delegate has
 * seen an ending event. EventLog records the events as lines, along with the thread and virtual
 * time of the last one. The tests cover the exact headers sent, refused and unusable requests, the
 * stall deadline, the unended() count, cancellation, the queued byte budget in both body
 * deliveries, and delivery on the starting thread's loop.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/Thread.h"
#include "platform/net/CurlLoopDriver.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/tests/ServerThread.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <utility>

namespace {

using net::testing::ServerThread;

// Writes each event as a line and notes the thread and virtual time of the last one.
class EventLog final : public net::HttpConnectionDelegate {
public:
    // Notes the status as "head N", then keeps the reply's headers for the test to look up.
    void connectionDidReceiveResponse(net::HttpConnection&, const net::HttpResponse& head) override {
        note("head " + std::to_string(head.status));
        headers = head.headers;
    }
    void connectionDidReceiveData(net::HttpConnection&, std::string_view data) override { body.append(data); }
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError& error) override {
        note(error.stalled ? "stalled" : "failed");
    }
    void connectionDidFinishLoading(net::HttpConnection&) override { note("finished"); }

    // A connection counts as ended once its last event is anything but a head line: "finished",
    // "failed" or "stalled". Only heads of 200 and 500 are recognised, which are the statuses
    // these tests serve.
    bool ended() const {
        std::lock_guard lock(mutex);
        return !events.empty() && events.back() != "head 200" && events.back() != "head 500";
    }
    std::vector<std::string> log() const {
        std::lock_guard lock(mutex);
        return events;
    }

    std::vector<net::HttpHeader> headers;
    std::string body;
    // Written only by note, so they tell where and when the last logged event ran; body pieces do
    // not update them.
    std::thread::id thread;
    core::MonoTime at{};

private:
    // Runs on whichever thread delivers the event; the mutex guards the list while the test thread
    // reads it through ended() and log().
    void note(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
        thread = std::this_thread::get_id();
        at = core::monotonicNow();
    }

    mutable std::mutex mutex;
    std::vector<std::string> events;
};

// What the server received, readable from the test's thread.
struct Received {
    // The server pushes from its own thread while the test counts, so both sides take this lock.
    std::mutex mutex;
    std::vector<net::HttpRequest> requests;
    std::size_t count() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
};

// Builds a POST with the given URL, headers and body; an empty header list adds no headers.
net::HttpRequest post(const std::string& url, std::vector<net::HttpHeader> headers, std::string body) {
    return {"POST", url, std::move(headers), std::move(body)};
}

class HttpConnectionTest : public ::testing::Test {
protected:
    // Turns the calling thread's loop, where the connection delivers its events, until the log has
    // ended; it is false if runUntil gives up first.
    bool runUntilEnded(const EventLog& log) {
        return core::RunLoop::current().runUntil([&] { return log.ended(); });
    }

    // Installs the virtual clock for each test, so monotonicNow and the stall timer follow
    // clock.advance rather than real time.
    core::ManualClockScope clock;
};

TEST_F(HttpConnectionTest, SendsExactlyTheGivenHeadersAndDeliversTheReplyOnTheStartingLoop) {
    Received received;
    ServerThread server([&](std::shared_ptr<net::HttpExchange> exchange) {
        {
            std::lock_guard lock(received.mutex);
            received.requests.push_back(exchange->request());
        }
        exchange->respond({500, {{"X-Reply", "yes"}}, "error page"});
    });
    auto log = std::make_shared<EventLog>();
    auto connection = net::HttpConnection::connectionWithRequest(
        post(server.url("/Client"), {{"Content-Type", "application/x-gzip"}, {"Content-Length", "5"}},
             "abcde"),
        log);
    ASSERT_TRUE(connection);
    // A 500 reply is not a failure: the log shows its head and then "finished", and its body is
    // delivered.
    ASSERT_TRUE(runUntilEnded(*log));

    EXPECT_EQ(log->log(), (std::vector<std::string>{"head 500", "finished"}));
    EXPECT_EQ(log->body, "error page");
    EXPECT_EQ(log->thread, std::this_thread::get_id());
    // The reply sent "X-Reply", and the lookup by "x-reply" still finds it, so header names match
    // without regard to case.
    ASSERT_NE(net::findHeader(log->headers, "x-reply"), nullptr);

    ASSERT_EQ(received.count(), 1u);
    const net::HttpRequest& request = received.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "/Client");
    EXPECT_EQ(request.body, "abcde");
    std::vector<std::string> names;
    for (const auto& header : request.headers)
        names.push_back(header.name);
    // The exact list shows that the connection adds only Host, placed before the caller's headers
    // in their given order.
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "Content-Type", "Content-Length"}));
}

TEST_F(HttpConnectionTest, ARefusedConnectionFails) {
    auto log = std::make_shared<EventLog>();
    // unusedPort gives a local port with nothing listening, so the connection starts but is
    // refused.
    auto url = "http://127.0.0.1:" + std::to_string(net::testing::unusedPort()) + "/Client";
    // The returned connection is not kept; it still runs and reports to the delegate.
    ASSERT_TRUE(net::HttpConnection::connectionWithRequest(post(url, {}, "x"), log));
    ASSERT_TRUE(runUntilEnded(*log));
    // A refusal gives one "failed" event and no head.
    EXPECT_EQ(log->log(), std::vector<std::string>{"failed"});
}

TEST_F(HttpConnectionTest, ARequestThatCannotBeMadeGivesNoConnection) {
    // Each is refused up front: a string that is no URL, the ftp and file schemes, a URL with no
    // host, and a PUT.
    const net::HttpRequest requests[] = {
        post("not a url", {}, ""), post("ftp://127.0.0.1/file", {}, ""),   post("file:///etc/passwd", {}, ""),
        post("http://", {}, ""),   {"PUT", "http://127.0.0.1:1/", {}, ""},
    };
    for (const auto& request : requests) {
        auto log = std::make_shared<EventLog>();
        EXPECT_FALSE(net::HttpConnection::connectionWithRequest(request, log)) << request.url;
        EXPECT_EQ(log.use_count(), 1) << "the delegate is not kept";
    }
}

TEST_F(HttpConnectionTest, APeerThatStopsMakingProgressFailsAtTheStallDeadlineInVirtualTime) {
    Received received;
    std::vector<std::shared_ptr<net::HttpExchange>> held; // on the server thread only
    ServerThread server([&](std::shared_ptr<net::HttpExchange> exchange) {
        // A head and half the body, then nothing.
        exchange->respondRaw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345", false);
        // Holding each exchange keeps it alive on the server thread, so the connection stays open
        // after the five body bytes.
        held.push_back(exchange);
        std::lock_guard lock(received.mutex);
        received.requests.push_back(exchange->request());
    });
    auto log = std::make_shared<EventLog>();
    const core::MonoTime start = core::monotonicNow();
    ASSERT_TRUE(net::HttpConnection::connectionWithRequest(post(server.url("/"), {}, "x"), log));
    // Virtual time does not move while the loop turns, so the head and the five bytes arrive at
    // start.
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return log->body == "12345"; }));

    // One second short of the deadline nothing more is reported. The last second makes the stall
    // fire during advance, without the loop turning, at exactly kStallDeadline after start.
    clock.advance(net::HttpConnection::kStallDeadline - std::chrono::seconds(1));
    EXPECT_EQ(log->log(), std::vector<std::string>{"head 200"});
    clock.advanceSeconds(1);
    EXPECT_EQ(log->log(), (std::vector<std::string>{"head 200", "stalled"}));
    EXPECT_EQ(log->at - start, net::HttpConnection::kStallDeadline);
}

// What a test waits on for the replies of whatever was asked: every way a connection ends counts.
TEST_F(HttpConnectionTest, AConnectionIsUnendedUntilItFinishesFailsOrIsCancelled) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        exchange->respond({200, {}, "ok"});
    });
    // Other connections may still be live, so counts are checked relative to this baseline.
    const std::size_t before = net::HttpConnection::unended();

    auto finishing = std::make_shared<EventLog>();
    ASSERT_TRUE(net::HttpConnection::connectionWithRequest(post(server.url("/"), {}, "x"), finishing));
    auto failing = std::make_shared<EventLog>();
    const auto refused = "http://127.0.0.1:" + std::to_string(net::testing::unusedPort()) + "/";
    ASSERT_TRUE(net::HttpConnection::connectionWithRequest(post(refused, {}, "x"), failing));
    auto cancelled = net::HttpConnection::connectionWithRequest(post(server.url("/"), {}, "x"),
                                                                std::make_shared<EventLog>());
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(net::HttpConnection::unended(), before + 3);

    // cancel lowers the count at once, before the loop turns; the other two leave it only once
    // their ending events are delivered.
    cancelled->cancel();
    EXPECT_EQ(net::HttpConnection::unended(), before + 2);
    ASSERT_TRUE(runUntilEnded(*finishing));
    ASSERT_TRUE(runUntilEnded(*failing));
    EXPECT_EQ(net::HttpConnection::unended(), before);
}

TEST_F(HttpConnectionTest, ACancelledConnectionReportsNothingMoreAndLetsItsDelegateGo) {
    // The server answers only once the connection is cancelled: its reply is a late one.
    std::atomic<bool> asked{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> answered{false};
    ServerThread server([&](std::shared_ptr<net::HttpExchange> exchange) {
        asked = true;
        // Blocks the server thread until the test has cancelled, so the reply always comes after
        // cancel.
        cancelled.wait(false);
        exchange->respond({200, {}, "late"});
        answered = true;
    });
    auto log = std::make_shared<EventLog>();
    std::weak_ptr<EventLog> weak = log;
    auto connection = net::HttpConnection::connectionWithRequest(post(server.url("/"), {}, "x"), log);
    EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return asked.load(); }));
    // The test drops its own reference first, so only the connection could still keep the delegate
    // alive.
    log.reset();
    connection->cancel();
    cancelled = true;
    cancelled.notify_one();
    // Straight after cancel the connection has ended and has released the delegate.
    EXPECT_TRUE(connection->hasEnded());
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return answered.load(); }));
    // The late reply is let in, pending work runs and time passes the stall deadline, with nothing
    // left for the cancelled connection to report.
    core::RunLoop::current().runPending();
    clock.advance(net::HttpConnection::kStallDeadline);
}

TEST_F(HttpConnectionTest, ABodyWaitsForItsDelegateWithinTheByteBudgetAndAGatheredOneIsHandedOverWhole) {
    // An 8 MiB body with a varying letter at each byte, so a lost or reordered piece would change
    // the comparison.
    std::string body(std::size_t{8} << 20, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + (i * 7919) % 26);
    ServerThread server([&](std::shared_ptr<net::HttpExchange> exchange) {
        exchange->respond({200, {}, body});
    });

    // The first piece keeps its thread busy while the loop turns (a delegate that waits for
    // something) until curl, reading on, has paused: the transfer reads no further ahead than its
    // budget meanwhile.
    struct BusyReader final : net::HttpConnectionDelegate {
        void connectionDidReceiveData(net::HttpConnection& connection, std::string_view data) override {
            received.append(data);
            largestPiece = std::max(largestPiece, data.size());
            // Only the first piece waits: busy is cleared as it is read, so the nested runUntil
            // turns the loop inside this callback just once.
            if (std::exchange(busy, false)) {
                pausedWhileBusy = core::RunLoop::current().runUntil([&] { return connection.isPaused(); });
                queuedWhileBusy = connection.queuedBytes();
            }
        }
        void connectionDidFinishLoading(net::HttpConnection& connection) override {
            finished = true;
            // With Gathered delivery takeBody returns the whole body here; with Pieces it is
            // empty, as the test expects.
            gathered = connection.takeBody();
        }
        void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override {
            failed = true;
        }

        std::string received;
        std::string gathered;
        std::size_t largestPiece = 0;
        std::size_t queuedWhileBusy = 0;
        bool pausedWhileBusy = false;
        bool busy = true;
        bool finished = false;
        bool failed = false;
    };
    // Both modes hand the body over through connectionDidReceiveData, since received must equal
    // the body in each; Gathered also keeps it for takeBody.
    for (const auto delivery : {net::BodyDelivery::Pieces, net::BodyDelivery::Gathered}) {
        const bool gathered = delivery == net::BodyDelivery::Gathered;
        auto reader = std::make_shared<BusyReader>();
        ASSERT_TRUE(
            net::HttpConnection::connectionWithRequest(post(server.url("/"), {}, "x"), reader, delivery));
        // Sixty seconds leaves room for 8 MiB to pass through a real socket.
        ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return reader->finished || reader->failed; },
                                                      std::chrono::seconds(60)));
        EXPECT_TRUE(reader->finished);
        EXPECT_TRUE(reader->pausedWhileBusy) << "gathered " << gathered;
        EXPECT_TRUE(reader->received == body) << "the body arrives whole and in order; gathered " << gathered;
        EXPECT_TRUE(reader->gathered == (gathered ? body : std::string())) << "gathered " << gathered;
        // No single piece, and no queue built up while the delegate was busy, exceeds
        // kQueuedByteBudget.
        EXPECT_LE(reader->largestPiece, net::CurlLoopDriver::kQueuedByteBudget) << "gathered " << gathered;
        EXPECT_LE(reader->queuedWhileBusy, net::CurlLoopDriver::kQueuedByteBudget) << "gathered " << gathered;
    }
}

TEST_F(HttpConnectionTest, EventsGoToTheLoopOfTheThreadThatStarted) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        exchange->respond({200, {}, "ok"});
    });
    auto log = std::make_shared<EventLog>();
    std::thread::id worker;
    {
        // The connection is started from the worker's own loop, and its result is dropped.
        core::Thread thread("worker", [&] {
            worker = std::this_thread::get_id();
            net::HttpConnection::connectionWithRequest(post(server.url("/"), {}, "x"), log);
        });
        // By the time the worker has finished, the log holds both events, delivered on the worker.
        ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return thread.isFinished(); }));
    }
    EXPECT_EQ(log->log(), (std::vector<std::string>{"head 200", "finished"}));
    EXPECT_EQ(log->thread, worker);
}

} // namespace
