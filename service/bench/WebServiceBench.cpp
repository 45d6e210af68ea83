// One request's round trip against the simulated service on loopback, beside a bare libcurl POST of
// the same bytes to the same server; the round trip of replies from 1 KiB to 1 MiB from a server that
// answers a prepared body, beside a bare libcurl POST that also inflates (zlib) and parses (pugixml)
// the reply; and the CPU cost of one envelope: build, compress, inflate, parse.
#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Compression.h"
#include "platform/net/bench/PreparedReplyServer.h"
#include "platform/net/Json.h"
#include "service/ResultElementReader.h"
#include "service/ServiceEnvelope.h"
#include "service/WebService.h"
#include "simulator/SimulatedService.h"
#include "simulator/SoapReplyWriter.h"
#include "tools/benchsupport/AllThreadsCpu.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <pugixml.hpp>
#include <zlib.h>

namespace {

const std::vector<WebServiceParameter> kParameters = {{"loginId", "1001"}};

class Completion final : public WebServiceProtocol {
public:
    void WebServiceGetCompleted(WebService& request) override { done = request.soapResults().has_value(); }
    void WebServiceGetErrorError(WebService&, const std::string&) override { failed = true; }
    bool done = false;
    bool failed = false;
};

// The simulated service for the whole run. Each benchmark that uses it points the client at it, since
// the benchmarks of sized replies point it elsewhere.
simulator::SimulatedService& service() {
    static auto* running = [] {
        auto* started = new simulator::SimulatedService();
        if (!started->start())
            std::abort();
        return started;
    }();
    return *running;
}

void WebServiceRoundTrip(benchmark::State& state) {
    service().useAsServiceEndpoint();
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
    service().useAsServiceEndpoint();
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

// A reply body as the service sends it: gzip at zlib's default level.
std::string gzipReply(const std::string& document) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(document.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(document.data()));
    stream.avail_in = static_cast<uInt>(document.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

nlohmann::json demoDevices() {
    const auto fixture =
        net::parseJsonObject(core::readFile(simulator::SimulatedService::demoFixtureFile()).value_or(""));
    return fixture.value()["devices"];
}

// A reply of the usual size: the demo account's watch list.
std::string demoReplyBody() {
    const nlohmann::json reply{{"Code", 1}, {"Message", ""}, {"deviceList", demoDevices()}};
    return gzipReply(simulator::SoapReplyWriter::response("tempuri.org", "GetDeviceList", reply.dump()));
}

// A watch list of about the given size as a result text: the demo's watches repeated.
std::string sizedReplyBody(std::size_t size) {
    const nlohmann::json devices = demoDevices();
    nlohmann::json list = nlohmann::json::array();
    std::string text;
    while (text.size() < size) {
        for (const auto& device : devices)
            list.push_back(device);
        text = nlohmann::json{{"Code", 1}, {"Message", ""}, {"deviceList", list}}.dump();
    }
    return gzipReply(simulator::SoapReplyWriter::response("tempuri.org", "GetDeviceList", text));
}

void pointServiceAt(const std::string& endpoint) {
    core::Configuration configuration = core::Configuration::current();
    configuration.serviceEndpoint = endpoint;
    configuration.serviceNamespace = "tempuri.org";
    core::Configuration::set(configuration);
}

void ReplyRoundTrip(benchmark::State& state) {
    const std::string body = sizedReplyBody(static_cast<std::size_t>(state.range(0)));
    net::bench::PreparedReplyServer server(body);
    pointServiceAt(server.url());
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
    }
    cpu.report(state);
    state.counters["reply bytes"] = static_cast<double>(body.size());
}
BENCHMARK(ReplyRoundTrip)->RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);

// The reply inflated with a zlib stream kept across iterations, as a bare client would.
class BareInflater {
public:
    BareInflater() { inflateInit2(&stream_, 15 + 32); }
    ~BareInflater() { inflateEnd(&stream_); }
    BareInflater(const BareInflater&) = delete;
    BareInflater& operator=(const BareInflater&) = delete;

    bool inflate(const std::string& in, std::string& out) {
        inflateReset(&stream_);
        out.resize(std::max<std::size_t>(out.capacity(), in.size() * 4));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream_.avail_in = static_cast<uInt>(in.size());
        std::size_t written = 0;
        for (;;) {
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + written);
            stream_.avail_out = static_cast<uInt>(out.size() - written);
            const int status = ::inflate(&stream_, Z_NO_FLUSH);
            written = out.size() - stream_.avail_out;
            if (status == Z_STREAM_END)
                break;
            if (status != Z_OK && status != Z_BUF_ERROR)
                return false;
            out.resize(out.size() * 2);
        }
        out.resize(written);
        return true;
    }

private:
    z_stream stream_{};
};

void BareReplyRoundTrip(benchmark::State& state) {
    const std::string body = sizedReplyBody(static_cast<std::size_t>(state.range(0)));
    net::bench::PreparedReplyServer server(body);
    const std::string request = net::compress(ServiceEnvelope::text(
        "GetDeviceList", kParameters, server.url(), "tempuri.org"));
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-gzip");
    headers = curl_slist_append(headers, ("Content-Length: " + std::to_string(request.size())).c_str());
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Expect:");
    CURL* easy = curl_easy_init();
    std::string reply;
    std::string inflated;
    BareInflater inflater;
    curl_easy_setopt(easy, CURLOPT_URL, server.url().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        reply.clear();
        if (curl_easy_perform(easy) != CURLE_OK || !inflater.inflate(reply, inflated)) {
            state.SkipWithError("the POST failed");
            break;
        }
        pugi::xml_document document;
        document.load_buffer_inplace(inflated.data(), inflated.size(), pugi::parse_minimal | pugi::parse_escapes,
                                     pugi::encoding_utf8);
        const pugi::xml_node result = document.find_node(
            [](pugi::xml_node node) { return std::string_view(node.name()) == "GetDeviceListResult"; });
        if (std::string_view(result.child_value()).empty())
            state.SkipWithError("no result");
        benchmark::DoNotOptimize(result.child_value());
    }
    cpu.report(state);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    state.counters["reply bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BareReplyRoundTrip)->RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);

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

// The envelope's parts, one by one.
void EnvelopeCompress(benchmark::State& state) {
    const std::string envelope =
        ServiceEnvelope::text("GetDeviceList", kParameters, "http://127.0.0.1:6699/Client", "tempuri.org");
    for (auto _ : state)
        benchmark::DoNotOptimize(net::compress(envelope));
    state.counters["envelope bytes"] = static_cast<double>(envelope.size());
}
BENCHMARK(EnvelopeCompress)->Unit(benchmark::kMicrosecond);

void ReplyInflate(benchmark::State& state) {
    const std::string replyBody = demoReplyBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(net::inflateStream(replyBody));
    state.counters["inflated bytes"] = static_cast<double>(net::inflateStream(replyBody)->size());
}
BENCHMARK(ReplyInflate)->Unit(benchmark::kMicrosecond);

void ReplyResultElement(benchmark::State& state) {
    const std::string reply = net::inflateStream(demoReplyBody()).value_or("");
    for (auto _ : state)
        benchmark::DoNotOptimize(ResultElementReader::read(reply, "GetDeviceListResult"));
}
BENCHMARK(ReplyResultElement)->Unit(benchmark::kMicrosecond);

} // namespace
