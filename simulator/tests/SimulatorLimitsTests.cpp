/*
 * Checks the simulated service at its limits: pipelined requests, a malformed header, envelopes
 * over kMaxEnvelopeBytes, and the caps on how many recorded requests and exception reports it
 * keeps and how many bytes they may take. Several tests speak raw HTTP over loopback with
 * exchange. compressedEnvelope builds the gzip body and post adds the request line and headers.
 * The fixture adds reportedTo, which starts a second service with chosen options and sends reports
 * to it. The trimming tests expect the newest entries to stay and the oldest to go first.
 */
#include "platform/core/Configuration.h"
#include "platform/net/Compression.h"
#include "platform/net/tests/LoopbackClient.h"
#include "service/ServiceActions.h"
#include "service/ServiceEnvelope.h"
#include "simulator/SimulatedService.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using net::testing::exchange;

class SimulatorLimitsTest : public simulator::testing::SimulatorTest {
protected:
    // A service of its own with these options, once each text was sent to it as an exception report.
    std::unique_ptr<simulator::SimulatedService> reportedTo(const simulator::SimulatedService::Options& options,
                                                            const std::vector<std::string>& texts) {
        auto limited = std::make_unique<simulator::SimulatedService>(options);
        EXPECT_TRUE(limited->start()) << limited->problem();
        // useAsServiceEndpoint points the client at this new service, so the fixture's call below
        // reaches it rather than the fixture's own service.
        limited->useAsServiceEndpoint();
        for (const std::string& text : texts)
            EXPECT_EQ(call(ServiceActions::exceptionError(text))["Code"], 1);
        return limited;
    }
};

// Content-Length is the body's byte count. Only a request with close set asks the server to end
// the connection after its reply.
std::string post(const std::string& body, bool close) {
    return "POST /Client HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-gzip\r\nContent-Length: " +
           std::to_string(body.size()) + (close ? "\r\nConnection: close" : "") + "\r\n\r\n" + body;
}

// Wraps the action and parameters in the envelope the client would send to the configured endpoint
// and namespace, then compresses it to match the Content-Type that post declares.
std::string compressedEnvelope(const std::string& action, const std::vector<WebServiceParameter>& parameters) {
    const auto configuration = core::Configuration::current();
    return net::compress(ServiceEnvelope::text(action, parameters, configuration.serviceEndpoint,
                                               configuration.serviceNamespace));
}

// Counts matches that do not overlap, since each search resumes after the previous match: "aa" in
// "aaaa" counts 2.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(SimulatorLimitsTest, TwoRequestsPipelinedOnOneConnectionAreBothAnswered) {
    const std::string body = compressedEnvelope("GetDeviceList", {{"loginId", "1001"}});
    // Both requests go in one write. The second asks to close, so the exchange ends once both
    // replies are in.
    const std::string reply = exchange(service.port(), post(body, false) + post(body, true));
    EXPECT_EQ(occurrences(reply, "HTTP/1.1 200 OK\r\n"), 2u) << reply.substr(0, 200);
    EXPECT_EQ(service.requestCount(), 2u);
}

TEST_F(SimulatorLimitsTest, ARequestWithANulInAHeaderIsRefusedAndNotRecorded) {
    const std::string body = compressedEnvelope("GetDeviceList", {{"loginId", "1001"}});
    std::string request = post(body, true);
    // Puts a NUL right after "127" in the Host value.
    request.insert(request.find("127.0.0.1") + 3, 1, '\0');
    EXPECT_TRUE(exchange(service.port(), request).starts_with("HTTP/1.1 400 ")) << request.substr(0, 60);
    EXPECT_EQ(service.requestCount(), 0u);
    // A fresh connection is still served after the refusal.
    EXPECT_TRUE(exchange(service.port(), post(body, true)).starts_with("HTTP/1.1 200 "));
}

TEST_F(SimulatorLimitsTest, AnEnvelopeLargerThanTheLimitIsRefusedCheaplyAndTheServiceServesOn) {
    // A few kilobytes that would inflate to more than the limit.
    const std::string oversized =
        compressedEnvelope("ExceptionError", {{"error", std::string(simulator::SimulatedService::kMaxEnvelopeBytes, 'x')}});
    // The compressed body has to stay small, so that the limit is reached by inflating it and not
    // by the bytes on the wire.
    ASSERT_LT(oversized.size(), 64u * 1024);
    EXPECT_TRUE(exchange(service.port(), post(oversized, true)).starts_with("HTTP/1.1 500 "));
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_NE(service.requests()[0].problem.find("at most"), std::string::npos) << service.requests()[0].problem;
    // The refused request is still recorded with its problem, but its envelope is not kept.
    EXPECT_TRUE(service.requests()[0].envelope.empty());

    // Only headers are sent: a declared length one byte over the limit is answered 413 before any
    // body arrives.
    const std::string tooLong = "POST /Client HTTP/1.1\r\nContent-Type: application/x-gzip\r\nContent-Length: " +
                                std::to_string(simulator::SimulatedService::kMaxEnvelopeBytes + 1) + "\r\n\r\n";
    EXPECT_TRUE(exchange(service.port(), tooLong).starts_with("HTTP/1.1 413 "));

    // The service still answers ordinary calls afterwards.
    signIn("1001");
    EXPECT_EQ(call(ServiceActions::getDeviceList())["Code"], 1);
}

TEST_F(SimulatorLimitsTest, KeepsTheNewestRequestsWithinItsCountAndBytes) {
    // Starts a service with the given caps, sends each text as a report, and returns the error
    // parameter of every request it still keeps. requestCount counts every request that arrived,
    // trimmed or not.
    const auto reports = [this](std::size_t count, std::size_t bytes, const std::vector<std::string>& texts) {
        simulator::SimulatedService::Options options;
        options.recordedRequests = count;
        options.recordedBytes = bytes;
        const auto limited = reportedTo(options, texts);
        EXPECT_EQ(limited->requestCount(), texts.size());
        std::vector<std::string> kept;
        for (const auto& request : limited->requests())
            kept.push_back(request.value("error"));
        return kept;
    };
    EXPECT_EQ(reports(3, std::size_t{16} << 20, {"1", "2", "3", "4", "5"}),
              (std::vector<std::string>{"3", "4", "5"}));

    // At about 80 KiB a piece, larger and "c" fit under 128 KiB together, while large on top of
    // them would pass it, so large, the oldest, is dropped.
    const std::string large(40 * 1024, 'a');
    const std::string larger(40 * 1024, 'b');
    EXPECT_EQ(reports(1000, 128 * 1024, {large, larger, "c"}),
              (std::vector<std::string>{larger, "c"})); // each large one is kept twice: envelope and value
    EXPECT_EQ(reports(1000, 1, {large}), std::vector<std::string>{large}); // the newest stays
}

TEST_F(SimulatorLimitsTest, KeepsTheNewestExceptionReportsWithinTheirCountAndBytes) {
    // Same pattern for exception reports, read back from the limited service's store; here each
    // text counts only once.
    const auto kept = [this](simulator::ReportLimits limits, const std::vector<std::string>& texts) {
        simulator::SimulatedService::Options options;
        options.keptReports = limits;
        std::vector<std::string> reports;
        reportedTo(options, texts)->withStore(
            [&](simulator::SimulatorStore& store) { reports = store.exceptionReports(); });
        return reports;
    };
    EXPECT_EQ(kept({.count = 3}, {"1", "2", "3", "4", "5"}), (std::vector<std::string>{"3", "4", "5"}));

    const std::string large(40 * 1024, 'a');
    const std::string larger(50 * 1024, 'b');
    // 40 KiB plus 50 KiB passes 80 KiB, so the oldest, large, is dropped, while 50 KiB and "c"
    // fit.
    EXPECT_EQ(kept({.bytes = 80 * 1024}, {large, larger, "c"}), (std::vector<std::string>{larger, "c"}));
    // At 100 KiB all three, about 90 KiB, fit and stay in the order they were sent.
    EXPECT_EQ(kept({.bytes = 100 * 1024}, {"c", large, larger}),
              (std::vector<std::string>{"c", large, larger}));
    EXPECT_EQ(kept({.bytes = 1}, {"c", large}), std::vector<std::string>{large}); // the newest stays
}

} // namespace
