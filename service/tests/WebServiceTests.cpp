/*
 * Tests that drive WebService requests against the fixture's simulated service and fake clock,
 * recording every delegate callback. Each test sets faults on the simulator for one action (or
 * points the endpoint at a hand-made peer), sends through send(), runs the current run loop until
 * a condition holds, and advances the clock to fire time-outs and stall deadlines. The test holds
 * each request only through a weak_ptr, so expired() and use_count() show when the library lets go
 * of it. Loops replace the shared delegate before each case, so event counts and indexes always
 * refer to that case alone.
 */
#include "platform/core/Configuration.h"
#include "platform/core/Thread.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Compression.h"
#include "platform/net/Json.h"
#include "platform/net/tests/ServerThread.h"
#include "service/ServiceActions.h"
#include "service/ServiceEnvelope.h"
#include "service/WebService.h"
#include "service/tests/EndlessBodyPeer.h"
#include "service/tests/RecordingDelegate.h"
#include "simulator/SimulatedService.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using service::testing::EndlessBodyPeer;
using service::testing::RecordingDelegate;
using simulator::FaultMode;

// The base SetUp runs before signIn("1001"), and the fixture's service and clock come from
// SimulatorTest.
class WebServiceTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }

    // Starts the action the way every sender does, keeping only a weak reference to the request.
    std::weak_ptr<WebService> send(const std::string& action, std::vector<WebServiceParameter> parameters,
                                   std::int64_t tag = 0) {
        // The request takes whatever delegate the fixture holds at this moment, so a test that
        // swaps delegate before sending gets a fresh recorder for that request.
        auto request = WebService::newWithWebServiceActionAndDelegate(action, delegate);
        request->setTag(tag);
        request->setWebServiceParameter(std::move(parameters));
        // The result element is the action name plus "Result": GetDeviceList reads
        // GetDeviceListResult, the element the forged bodies below wrap.
        request->getWebServiceResult(action + "Result");
        // The request converts to a weak_ptr here, so the test owns nothing and the request lives
        // only as long as the library keeps it.
        return request;
    }
    std::weak_ptr<WebService> sendGetDeviceList(std::int64_t tag = 0) {
        return send("GetDeviceList", ServiceActions::getDeviceList().parameters, tag);
    }

    // runUntil's boolean goes to ASSERT_TRUE, so a loop that gives up before the count is reached
    // fails the test instead of reading missing events.
    bool runUntilEvents(std::size_t count) {
        return core::RunLoop::current().runUntil([&] { return delegate->count() >= count; });
    }
    // The connection lets go of a request once its reply has been handled; only the time-out is left.
    // (A generous real-time guard: the largest replies take a while under the sanitizers.)
    bool runUntilOnlyTheTimerHolds(const std::weak_ptr<WebService>& request) {
        // use_count() counts the remaining shared owners, so 1 means exactly one holder is left.
        return core::RunLoop::current().runUntil([&] { return request.use_count() == 1; },
                                                 std::chrono::seconds(60));
    }
    // Waiting for the simulator to receive the request comes before any clock advance, so a delay
    // or stall is measured from a request that has arrived.
    bool runUntilReceived(std::size_t count) {
        return core::RunLoop::current().runUntil([&] { return service.requestCount() >= count; });
    }

    // Copies the whole configuration, changes only the endpoint and installs the copy, so later
    // requests go to the new address.
    static void pointAt(const std::string& endpoint) {
        core::Configuration configuration = core::Configuration::current();
        configuration.serviceEndpoint = endpoint;
        core::Configuration::set(configuration);
    }

    // A missing result parses as an empty string. The two fallbacks keep failures apart: "not
    // json" when the result is no JSON object, "?" when it has no Code text.
    static std::string replyCode(const RecordingDelegate::Event& event) {
        const auto reply = net::parseJsonObject(event.soapResults.value_or(""));
        return reply ? net::jsonText(*reply, "Code").value_or("?") : "not json";
    }

    // Each test or loop case may replace it before sending, and send() picks up the current one.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// Both compressed encodings must complete with the tag passed in and Code 1, and the delegate is
// replaced per encoding so events().at(0) belongs to this pass.
TEST_F(WebServiceTest, GzipAndZlibRepliesComplete) {
    for (const auto encoding : {FaultMode::Encoding::Gzip, FaultMode::Encoding::Zlib}) {
        delegate = std::make_shared<RecordingDelegate>();
        service.setFaults("GetDeviceList", {.encoding = encoding});
        sendGetDeviceList(7);
        ASSERT_TRUE(runUntilEvents(1));
        const auto event = delegate->events().at(0);
        EXPECT_EQ(event.what, "completed");
        EXPECT_EQ(event.tag, 7);
        EXPECT_EQ(replyCode(event), "1");
        // The callback runs on the thread that sent the request, here the test's own.
        EXPECT_EQ(event.thread, std::this_thread::get_id());
    }
}

// Every case is a body that must never produce a completion: the request is handled silently and
// only the clock's time-out ends it.
TEST_F(WebServiceTest, RepliesWithoutAReadableResultEndInTimeOutAfterTwentySeconds) {
    std::string deep;
    // 100000 nested open tags are placed ahead of an otherwise well-formed result element.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const std::string result = "<GetDeviceListResult>{}</GetDeviceListResult>";
    // The last two cases exceed kReplyLimit by one byte: once only after decompression of a small
    // body, once as raw bytes sent.
    const struct {
        const char* name;
        FaultMode faults;
    } cases[] = {
        {"plain XML", {.encoding = FaultMode::Encoding::Plain}},
        {"prefixed result element", {.prefixedResult = true}},
        {"truncated stream", {.truncated = true}},
        {"empty body", {.forgedBody = ""}},
        {"garbage", {.forgedBody = "\x1f\x8b garbage that is not a stream"}},
        {"a document that stops inside the result",
         {.forgedBody = net::compress("<r><GetDeviceListResult>{\"Code\":1}")}},
        {"deep nesting", {.forgedBody = net::compress(deep + result)}},
        {"a document type bomb",
         {.forgedBody = net::compress("<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                      "<GetDeviceListResult>&b;</GetDeviceListResult>")}},
        {"a \"<\" in an attribute value before the result",
         {.forgedBody = net::compress("<r a=\"<\">" + result + "</r>")}},
        {"a reference to U+0000 in the result",
         {.forgedBody =
              net::compress("<r><GetDeviceListResult>{&quot;Code&quot;:1}&#0;</GetDeviceListResult></r>")}},
        {"a reference to U+0001 in the result",
         {.forgedBody = net::compress("<r><GetDeviceListResult>{}&#1;</GetDeviceListResult></r>")}},
        {"an entity never declared in the result",
         {.forgedBody = net::compress("<r><GetDeviceListResult>{}&nbsp;</GetDeviceListResult></r>")}},
        {"a control character in the result",
         {.forgedBody = net::compress("<r><GetDeviceListResult>{}\x01</GetDeviceListResult></r>")}},
        {"a gzip bomb",
         {.forgedBody = net::compress(result + std::string(WebService::kReplyLimit + 1, ' '))}},
        {"a body over the limit", {.forgedBody = std::string(WebService::kReplyLimit + 1, 'x')}},
    };
    for (const auto& item : cases) {
        delegate = std::make_shared<RecordingDelegate>();
        service.setFaults("GetDeviceList", item.faults);
        const auto request = sendGetDeviceList();
        // Only once the connection has dropped the request is the reply known to be handled;
        // advancing the clock earlier could fire the time-out before the reply was read.
        ASSERT_TRUE(runUntilOnlyTheTimerHolds(request)) << item.name;
        EXPECT_EQ(delegate->count(), 0u) << item.name;
        // One time-out period yields exactly one "Time Out." and nothing else.
        clock.advanceSeconds(WebService::kTimeOutSeconds);
        EXPECT_EQ(delegate->whats(), std::vector<std::string>{"Time Out."}) << item.name;
        EXPECT_TRUE(request.expired()) << item.name << ": the request is released once it has ended";
    }
}

// The converse of the previous test: once the result element has closed, damage later in the
// document does not matter and the reply completes at once.
TEST_F(WebServiceTest, AReplyThatBreaksOffOrTurnsMalformedAfterTheResultElementsEndCompletesAtOnce) {
    using End = FaultMode::DocumentEnd;
    // The &quot; references decode, so the result text is {"Code":1} and replyCode reads "1".
    const std::string result = "<GetDeviceListResult>{&quot;Code&quot;:1}</GetDeviceListResult>";
    const struct {
        const char* name;
        FaultMode faults;
    } cases[] = {
        {"cut after the result", {.documentEnd = End::CutAfterResult}},
        {"cut after the body", {.documentEnd = End::CutAfterBody}},
        {"a stray end tag", {.documentEnd = End::StrayEndTagAfterResult}},
        {"trailing junk", {.documentEnd = End::TrailingJunk}},
        {"what XML refuses after the result",
         {.forgedBody = net::compress("<r>" + result + "<x a=\"<\"/>&#0;&nbsp;</r>")}},
    };
    for (const auto& item : cases) {
        delegate = std::make_shared<RecordingDelegate>();
        service.setFaults("GetDeviceList", item.faults);
        sendGetDeviceList();
        ASSERT_TRUE(runUntilEvents(1)) << item.name;
        EXPECT_EQ(delegate->whats(), std::vector<std::string>{"completed"}) << item.name;
        EXPECT_EQ(replyCode(delegate->events()[0]), "1") << item.name;
    }
}

// A 500 status is ignored when the body carries a readable result.
TEST_F(WebServiceTest, AnHttpErrorStatusWithAValidBodyCompletes) {
    service.setFaults("GetDeviceList", {.httpStatus = 500});
    sendGetDeviceList();
    ASSERT_TRUE(runUntilEvents(1));
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"completed"});
    EXPECT_EQ(replyCode(delegate->events()[0]), "1");
}

// soapResults is present but empty, not absent, when the result element has no text.
TEST_F(WebServiceTest, AnEmptyResultElementCompletesWithEmptyText) {
    service.setFaults("GetDeviceList", {.emptyResult = true});
    sendGetDeviceList();
    ASSERT_TRUE(runUntilEvents(1));
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"completed"});
    EXPECT_EQ(delegate->events()[0].soapResults, "");
}

TEST_F(WebServiceTest, NoListenerGivesTheConnectionIsError) {
    // unusedPort() supplies a local port with no listener, so the connection attempt itself fails.
    pointAt("http://127.0.0.1:" + std::to_string(net::testing::unusedPort()) + "/Client");
    sendGetDeviceList();
    ASSERT_TRUE(runUntilEvents(1));
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"The Connection is Error"});
}

TEST_F(WebServiceTest, ClosingWithoutAReplyGivesTheConnectionIsError) {
    service.setFaults("GetDeviceList", {.closeWithoutReply = true});
    sendGetDeviceList();
    ASSERT_TRUE(runUntilEvents(1));
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"The Connection is Error"});
}

TEST_F(WebServiceTest, ARequestThatCannotBeMadeGivesTheConnectionIsNullFromTheRunLoop) {
    // Three endpoints from which no request can be built, each with a fresh delegate.
    for (const char* endpoint : {"not a url", "ftp://127.0.0.1/Client", ""}) {
        delegate = std::make_shared<RecordingDelegate>();
        pointAt(endpoint);
        const auto request = sendGetDeviceList();
        // Right after send returns nothing has been reported; the failure arrives only when the
        // run loop runs its pending work.
        EXPECT_EQ(delegate->count(), 0u) << "not from inside the call";
        core::RunLoop::current().runPending();
        EXPECT_EQ(delegate->whats(), std::vector<std::string>{"The Connection is NULL"}) << endpoint;
        // Once the failure is delivered nothing holds the request any more.
        EXPECT_TRUE(request.expired());
    }
}

// A 25 s server delay outlasts the 20 s time-out: the delegate hears "Time Out." at 20 s and still
// gets the completion, with its tag, at 25 s.
TEST_F(WebServiceTest, AReplyAtTwentyFiveSecondsGivesTimeOutAtTwentyAndThenTheCompletion) {
    service.setFaults("GetDeviceList", {.delay = std::chrono::seconds(25)});
    const core::MonoTime start = core::monotonicNow();
    sendGetDeviceList(3);
    ASSERT_TRUE(runUntilReceived(1));
    // A single 25 s advance fires both events, each stamped with its own time: 20 s, then 25 s
    // after start.
    clock.advanceSeconds(25);
    ASSERT_TRUE(runUntilEvents(2));
    const auto events = delegate->events();
    EXPECT_EQ(events[0].what, "Time Out.");
    EXPECT_EQ(events[0].at - start, std::chrono::seconds(20));
    EXPECT_EQ(events[1].what, "completed");
    EXPECT_EQ(events[1].at - start, std::chrono::seconds(25));
    EXPECT_EQ(events[1].tag, 3);
    EXPECT_EQ(replyCode(events[1]), "1");
}

TEST_F(WebServiceTest, AStalledServiceGivesTimeOutAndThenTheConnectionIsErrorAtTheStallDeadline) {
    // A stalled service sends nothing.
    service.setFaults("GetDeviceList", {.stall = true});
    const core::MonoTime start = core::monotonicNow();
    const auto request = sendGetDeviceList();
    ASSERT_TRUE(runUntilReceived(1));
    // One 120 s advance fires the time-out at 20 s and then the connection error at 120 s, in that
    // order, each at its own deadline.
    clock.advanceSeconds(120);
    const auto events = delegate->events();
    ASSERT_EQ(delegate->whats(), (std::vector<std::string>{"Time Out.", "The Connection is Error"}));
    EXPECT_EQ(events[0].at - start, std::chrono::seconds(20));
    EXPECT_EQ(events[1].at - start, std::chrono::seconds(120));
    EXPECT_TRUE(request.expired());
}

TEST_F(WebServiceTest, ABodyThatPassesTheCapEndsItsConnectionAtOnceAndTheDelegateHearsTimeOut) {
    // The Flood peer sends body bytes without end.
    EndlessBodyPeer peer(EndlessBodyPeer::Pace::Flood);
    pointAt(peer.url());
    const auto request = sendGetDeviceList();
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return peer.clientHungUp(); }, std::chrono::seconds(60)))
        << "the body is still read after " << peer.bytesSent() << " bytes";
    // The client must hang up after more than kReplyLimit bytes have been sent, but within 32 <<
    // 20 bytes (32 MiB) past it.
    EXPECT_GT(peer.bytesSent(), WebService::kReplyLimit);
    // What the sockets' buffers held when the client hung up, no more.
    EXPECT_LT(peer.bytesSent(), WebService::kReplyLimit + (std::size_t{32} << 20));
    // After hanging up the connection drops the request without a callback; only the later
    // time-out reports it.
    ASSERT_TRUE(runUntilOnlyTheTimerHolds(request));
    EXPECT_EQ(delegate->count(), 0u);
    clock.advanceSeconds(WebService::kTimeOutSeconds);
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"Time Out."});
    EXPECT_TRUE(request.expired());
}

TEST_F(WebServiceTest, APeerThatTricklesAfterTheTimeOutIsLetGoAtTheStallDeadline) {
    // The Trickle peer is given a 10 s interval; the later comments describe this as one byte
    // every 10 s.
    EndlessBodyPeer peer(EndlessBodyPeer::Pace::Trickle, std::chrono::seconds(10));
    pointAt(peer.url());
    const core::MonoTime start = core::monotonicNow();
    const auto request = sendGetDeviceList();
    // Waiting until the peer has answered makes every clock advance below count from a connection
    // that is already receiving.
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return peer.answered(); }));

    // Before the time-out a byte is progress, as it always was; the time-out ends nothing.
    clock.advanceSeconds(WebService::kTimeOutSeconds);
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"Time Out."});
    // The last byte that counted came at 20 s at the latest, so the connection lives to 120 s at least.
    clock.advanceSeconds(95);
    EXPECT_EQ(delegate->whats(), std::vector<std::string>{"Time Out."});
    EXPECT_FALSE(request.expired());
    EXPECT_FALSE(peer.clientHungUp());

    // A byte every 10 s is no progress once the time-out has fired: by 140 s it is over.
    clock.advanceSeconds(25);
    const auto events = delegate->events();
    ASSERT_EQ(delegate->whats(), (std::vector<std::string>{"Time Out.", "The Connection is Error"}));
    EXPECT_LE(events[1].at - start, std::chrono::seconds(140));
    EXPECT_TRUE(request.expired()) << "the request and its delegate are let go";
    // The socket's close is seen by the peer only after the run loop has run.
    EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return peer.clientHungUp(); }))
        << "the socket is closed";
}

TEST_F(WebServiceTest, ARequestStartedOnAWorkerThreadGetsItsCallbacksThere) {
    std::thread::id worker;
    {
        // The request is sent from inside the worker's body, so that thread is the sender.
        core::Thread thread("worker", [&] {
            worker = std::this_thread::get_id();
            sendGetDeviceList();
        });
        // The Thread object is destroyed at the end of this block, before the events are read.
        ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return thread.isFinished(); }));
    }
    ASSERT_EQ(delegate->whats(), std::vector<std::string>{"completed"});
    // The callback ran on the worker, not on the test's thread.
    EXPECT_EQ(delegate->events()[0].thread, worker);
}

TEST_F(WebServiceTest, TheServiceSeesTheGzipLengthAndNoOtherHeaders) {
    const auto parameters = ServiceActions::getDeviceList().parameters;
    sendGetDeviceList();
    ASSERT_TRUE(runUntilEvents(1));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    const simulator::RecordedRequest& received = requests[0];
    EXPECT_EQ(received.problem, "");
    std::vector<std::string> names;
    for (const auto& header : received.headers)
        names.push_back(header.name);
    // The request carries exactly these three headers, in this order.
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "Content-Type", "Content-Length"}));
    EXPECT_EQ(net::findHeader(received.headers, "Content-Type")->value, "application/x-gzip");
    const auto configuration = core::Configuration::current();
    const std::string envelope = ServiceEnvelope::text(
        "GetDeviceList", parameters, configuration.serviceEndpoint, configuration.serviceNamespace);
    // The envelope the service decoded must equal ServiceEnvelope::text for the same action,
    // parameters and configuration.
    EXPECT_EQ(received.envelope, envelope);
    EXPECT_EQ(received.bodyLength, net::compress(envelope).size());
    EXPECT_EQ(net::findHeader(received.headers, "Content-Length")->value,
              std::to_string(received.bodyLength));
    // The body length equals the compressed envelope's size and differs from the plain size, so
    // the body was sent compressed.
    EXPECT_NE(received.bodyLength, envelope.size());
}

TEST_F(WebServiceTest, TheServiceReadsBackEveryValueInOrder) {
    // An Echo action that lists four parameter names and replies with their values in the order it
    // received them.
    simulator::ActionDefinition echo{"Echo",
                                     {{"special", "empty", "missing", "plain"}},
                                     false,
                                     [](const simulator::ServiceCall& call, simulator::SimulatorStore&) {
                                         nlohmann::json values = nlohmann::json::array();
                                         for (const auto& [key, value] : call.parameters)
                                             values.push_back(value);
                                         return nlohmann::json{{"Code", 1}, {"values", values}};
                                     }};
    service.addAction(echo);
    // The values cover markup characters, an empty string, a missing value and non-ASCII text.
    send("Echo",
         {{"special", "a&b<c>d\"e'f"}, {"empty", ""}, {"missing", std::nullopt}, {"plain", "中文 text"}});
    ASSERT_TRUE(runUntilEvents(1));
    const auto received = service.requests().at(0);
    // On the service side a missing value reads as "(null)"; every other value arrives unchanged
    // and in the order sent.
    EXPECT_EQ(
        received.parameters,
        (std::vector<std::pair<std::string, std::string>>{
            {"special", "a&b<c>d\"e'f"}, {"empty", ""}, {"missing", "(null)"}, {"plain", "中文 text"}}));
    const auto reply = net::parseJsonObject(delegate->events().at(0).soapResults.value_or(""));
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["values"], nlohmann::json({"a&b<c>d\"e'f", "", "(null)", "中文 text"}));
}

TEST_F(WebServiceTest, ADelegateWithSeveralRequestsTellsThemApartByTag) {
    // GetDeviceList is delayed by 1 s while GetNotification answers at once, so the second request
    // completes first.
    service.setFaults("GetDeviceList", {.delay = std::chrono::seconds(1)});
    sendGetDeviceList(1);
    send("GetNotification", ServiceActions::getNotification().parameters, 2);
    ASSERT_TRUE(runUntilReceived(2));
    // The first event arrives before any clock advance: the undelayed GetNotification, tag 2.
    ASSERT_TRUE(runUntilEvents(1));
    clock.advanceSeconds(1);
    ASSERT_TRUE(runUntilEvents(2));
    const auto events = delegate->events();
    EXPECT_EQ(events[0].tag, 2);
    EXPECT_EQ(events[1].tag, 1);
}

TEST_F(WebServiceTest, AClosedSenderStillReceivesItsCallbackAndIsReleasedAfterIt) {
    std::vector<std::string> heard;
    // A delegate that only records its completion through a pointer to the test's vector.
    struct Screen : WebServiceProtocol {
        std::vector<std::string>* heard;
        void WebServiceGetCompleted(WebService&) override { heard->push_back("completed"); }
    };
    auto screen = std::make_shared<Screen>();
    screen->heard = &heard;
    std::weak_ptr<Screen> closed = screen;
    // std::move makes the request the only owner of the screen from here on.
    ServiceActions::getDeviceList().send(std::move(screen), 0);
    EXPECT_FALSE(closed.expired()) << "the request keeps its delegate";
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return !heard.empty(); }));
    // Running pending work lets the release that follows the callback happen before the check.
    core::RunLoop::current().runPending();
    EXPECT_TRUE(closed.expired());
}

} // namespace
