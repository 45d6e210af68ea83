// One request's round trip against the simulated service on loopback, beside a bare libcurl POST of
// the same bytes to the same server, and the CPU cost of one envelope: build, compress, inflate, parse.
#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Compression.h"
#include "platform/net/Json.h"
#include "service/ResultElementReader.h"
#include "service/ServiceEnvelope.h"
#include "service/WebService.h"
#include "simulator/SimulatedService.h"
#include "simulator/SoapReplyWriter.h"
#include "tools/benchsupport/AllThreadsCpu.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

const std::vector<WebServiceParameter> kParameters = {{"loginId", "1001"}};

class Completion final : public WebServiceProtocol {
public:
    void WebServiceGetCompleted(WebService& request) override { done = request.soapResults().has_value(); }
    void WebServiceGetErrorError(WebService&, const std::string&) override { failed = true; }
    bool done = false;
    bool failed = false;
};

// The simulated service for the whole run, with the client pointed at it.
simulator::SimulatedService& service() {
    static auto* running = [] {
        auto* started = new simulator::SimulatedService();
        if (!started->start())
            std::abort();
        started->useAsServiceEndpoint();
        return started;
    }();
    return *running;
}

void WebServiceRoundTrip(benchmark::State& state) {
    service();
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        auto completion = std::make_shared<Completion>();
        auto request = WebService::newWithWebServiceActionAndDelegate("GetDeviceList", completion);
        request->setWebServiceParameter(kParameters);
        request->getWebServiceResult("GetDeviceListResult");
        request.reset();
        core::RunLoop::current().runUntil([&] { return completion->done || completion->failed; });
        if (!completion->done)
            state.SkipWithError("the request did not complete");
        service().clearRequests();
    }
    cpu.report(state);
}
BENCHMARK(WebServiceRoundTrip)->Unit(benchmark::kMicrosecond);

std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BareCurlPost(benchmark::State& state) {
    service();
    const auto configuration = core::Configuration::current();
    const std::string body = net::compress(ServiceEnvelope::text(
        "GetDeviceList", kParameters, configuration.serviceEndpoint, configuration.serviceNamespace));
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-gzip");
    headers = curl_slist_append(headers, ("Content-Length: " + std::to_string(body.size())).c_str());
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Expect:");
    CURL* easy = curl_easy_init();
    std::string reply;
    curl_easy_setopt(easy, CURLOPT_URL, configuration.serviceEndpoint.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        reply.clear();
        if (curl_easy_perform(easy) != CURLE_OK)
            state.SkipWithError("the POST failed");
        benchmark::DoNotOptimize(reply.data());
        service().clearRequests();
    }
    cpu.report(state);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}
BENCHMARK(BareCurlPost)->Unit(benchmark::kMicrosecond);

// A reply of the usual size: the demo account's watch list.
std::string demoReplyBody() {
    const auto fixture =
        net::parseJsonObject(core::readFile(simulator::SimulatedService::demoFixtureFile()).value_or(""));
    const nlohmann::json reply{{"Code", 1}, {"Message", ""}, {"deviceList", fixture.value()["devices"]}};
    return net::compress(simulator::SoapReplyWriter::response("tempuri.org", "GetDeviceList", reply.dump()));
}

void EnvelopeCpu(benchmark::State& state) {
    const std::string replyBody = demoReplyBody();
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        const std::string request = net::compress(ServiceEnvelope::text(
            "GetDeviceList", kParameters, "http://127.0.0.1:6699/Client", "tempuri.org"));
        const std::optional<std::string> inflated = net::inflateStream(replyBody);
        const auto outcome = ResultElementReader::read(inflated.value_or(""), "GetDeviceListResult");
        benchmark::DoNotOptimize(request.data());
        benchmark::DoNotOptimize(outcome.soapResults);
    }
    cpu.report(state);
    state.counters["reply bytes"] = static_cast<double>(replyBody.size());
}
BENCHMARK(EnvelopeCpu)->Unit(benchmark::kMicrosecond);

} // namespace
