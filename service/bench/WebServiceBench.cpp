// One request's round trip against the simulated service on loopback, beside a bare libcurl POST of
// the same bytes to the same server; the round trip of reply documents of 1 KiB, 32 KiB and 1 MiB
// from a server that answers a prepared body, paired in each iteration with the same work done with
// bare libcurl, libdeflate and pugixml; and the cost of one envelope (write, compress, inflate, read),
// paired in each iteration with the same bare libraries.
#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Compression.h"
#include "platform/net/CurlClient.h"
#include "platform/net/Json.h"
#include "platform/net/XmlText.h"
#include "platform/net/bench/PreparedReplyServer.h"
#include "platform/net/tests/ExpatReading.h"
#include "service/ResultElementReader.h"
#include "service/ServiceEnvelope.h"
#include "service/WebService.h"
#include "simulator/SimulatedService.h"
#include "simulator/SoapReplyWriter.h"
#include "tools/benchsupport/AllThreadsCpu.h"
#include "tools/benchsupport/BareSoapClient.h"
#include "tools/benchsupport/PairedTimes.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <zlib.h>

namespace {

const std::vector<WebServiceParameter> kParameters = {{"loginId", "1001"}};

class Completion final : public WebServiceProtocol {
public:
    explicit Completion(std::string* keptResult = nullptr) : keptResult_(keptResult) {}
    void WebServiceGetCompleted(WebService& request) override {
        done = request.soapResults().has_value();
        if (done && keptResult_ != nullptr)
            *keptResult_ = *request.soapResults();
    }
    void WebServiceGetErrorError(WebService&, const std::string&) override { failed = true; }
    bool done = false;
    bool failed = false;

private:
    std::string* keptResult_;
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

std::string watchListDocument(const nlohmann::json& list) {
    const nlohmann::json reply{{"Code", 1}, {"Message", ""}, {"deviceList", list}};
    return simulator::SoapReplyWriter::response("tempuri.org", "GetDeviceList", reply.dump());
}

// A watch-list reply document of `size` bytes (inflated) or a few less: the demo's watches again and
// again, each with the fields that still fit, so that its text is as dense with entities as the
// demo's. Escaping works character by character, so each field's share is counted on its own.
std::string sizedReplyDocument(std::size_t size) {
    const nlohmann::json devices = demoDevices();
    nlohmann::json list = nlohmann::json::array();
    std::size_t used = watchListDocument(list).size();
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& device : devices) {
            nlohmann::json entry = nlohmann::json::object();
            std::size_t entryBytes = list.empty() ? 2 : 3; // its braces, and a comma before it
            for (auto field = device.begin(); field != device.end(); ++field) {
                const std::string pair = nlohmann::json{{field.key(), field.value()}}.dump();
                const std::size_t bytes = net::xmlEscaped(pair).size() - 2 + (entry.empty() ? 0 : 1);
                if (used + entryBytes + bytes > size)
                    continue;
                entry[field.key()] = field.value();
                entryBytes += bytes;
            }
            if (entry.empty())
                continue;
            list.push_back(std::move(entry));
            used += entryBytes;
            grew = true;
        }
    }
    return watchListDocument(list);
}

void reportSizes(benchmark::State& state, const std::string& document, const std::string& body) {
    state.counters["document bytes"] = static_cast<double>(document.size());
    state.counters["body bytes"] = static_cast<double>(body.size());
}

void pointServiceAt(const std::string& endpoint) {
    core::Configuration configuration = core::Configuration::current();
    configuration.serviceEndpoint = endpoint;
    configuration.serviceNamespace = "tempuri.org";
    core::Configuration::set(configuration);
}

// The request every round trip and envelope sends: the client's parameters, and the same action
// for the bare client, which writes its envelope itself.
benchsupport::BareAction bareAction(const std::string& endpoint) {
    benchsupport::BareAction action{"GetDeviceList", {}, endpoint, "tempuri.org"};
    for (const WebServiceParameter& parameter : kParameters)
        action.parameters.emplace_back(parameter.key(), parameter.value().value_or("(null)"));
    return action;
}

// One request through the service client from its start to the delegate's completion, where the
// delegate reads the result text (and copies it into `keptResult` when given). Answers whether it
// completed.
bool throughTheClient(std::string* keptResult = nullptr) {
    auto completion = std::make_shared<Completion>(keptResult);
    auto request = WebService::newWithWebServiceActionAndDelegate("GetDeviceList", completion);
    request->setWebServiceParameter(kParameters);
    request->getWebServiceResult("GetDeviceListResult");
    request.reset();
    core::RunLoop::current().runUntil([&] { return completion->done || completion->failed; });
    return completion->done;
}

// One request through the service client, and the same work with bare libraries, in each iteration
// against one server. Both sides write the same envelope for each call, compress it at the same
// level, post the same bytes (checked on the server before the timing), read the socket with curl's
// buffer of the same size, inflate the reply by libdeflate and hand over the same result text
// (checked too): the client through its own machinery and reader, the bare one with one libcurl
// easy handle reused and pugixml in place.
void ReplyRoundTrip(benchmark::State& state) {
    const std::string document = sizedReplyDocument(static_cast<std::size_t>(state.range(0)));
    const std::string body = gzipReply(document);
    net::bench::PreparedReplyServer server(body);
    const std::string url = server.url();
    pointServiceAt(url);
    const benchsupport::BareAction action = bareAction(url);
    benchsupport::BareSoapClient client(url, net::kCompressionLevel, net::CurlClient::kReceiveBufferBytes);
    if (benchsupport::bareEnvelope(action) !=
        ServiceEnvelope::text("GetDeviceList", kParameters, url, "tempuri.org")) {
        state.SkipWithError("the bare envelope differs from the client's");
        return;
    }
    std::string ours;
    const bool completed = throughTheClient(&ours);
    const net::HttpRequest sent = server.lastRequest();
    const auto theirs = client.call(action, "GetDeviceListResult");
    if (!completed || !theirs || ours != *theirs || ours.empty() ||
        !net::bench::sameRequest(sent, server.lastRequest())) {
        state.SkipWithError("the two sides did not send the same request or read the same result");
        return;
    }
    const auto project = [] { return throughTheClient(); };
    const auto bare = [&] {
        const auto result = client.call(action, "GetDeviceListResult");
        benchmark::DoNotOptimize(result);
        return result.has_value();
    };
    benchsupport::PairedTimes times;
    for (auto _ : state) {
        if (!times.run(state, project, bare)) {
            state.SkipWithError("a request did not complete");
            break;
        }
    }
    times.report(state);
    reportSizes(state, document, body);
}
BENCHMARK(ReplyRoundTrip)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// The CPU of one envelope's work beside the same work with the bare libraries, in each iteration:
// the envelope written and compressed (libdeflate at the client's level on both sides), the demo's
// reply inflated (libdeflate) and its result read and handed over (the client's reader; pugixml in
// place).
void EnvelopeCpu(benchmark::State& state) {
    const std::string replyBody = demoReplyBody();
    const std::string endpoint = "http://127.0.0.1:6699/Client";
    const benchsupport::BareAction action = bareAction(endpoint);
    benchsupport::BareCodec codec(net::kCompressionLevel);
    std::string result;
    const auto project = [&] {
        const std::string request =
            net::compress(ServiceEnvelope::text("GetDeviceList", kParameters, endpoint, "tempuri.org"));
        std::string inflated = net::inflateStream(replyBody).value_or("");
        auto outcome = ResultElementReader::readInPlace(inflated, "GetDeviceListResult");
        benchmark::DoNotOptimize(request.data());
        result = std::move(outcome.soapResults).value_or("");
        return outcome.complete;
    };
    const auto bare = [&] {
        benchmark::DoNotOptimize(codec.compress(benchsupport::bareEnvelope(action)).data());
        std::string* inflated = codec.inflate(replyBody);
        if (inflated == nullptr)
            return false;
        result = benchsupport::bareResult(*inflated, "GetDeviceListResult");
        return true;
    };
    std::string projectResult;
    if (!project() || (projectResult = result).empty() || !bare() || result != projectResult) {
        state.SkipWithError("the two sides did not read the same result");
        return;
    }
    benchsupport::PairedTimes times;
    for (auto _ : state) {
        if (!times.run(state, project, bare)) {
            state.SkipWithError("the envelope's work failed");
            break;
        }
    }
    times.report(state);
    state.counters["reply bytes"] = static_cast<double>(replyBody.size());
}
BENCHMARK(EnvelopeCpu)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The result text of a reply as a screen receives it, read by expat: a conforming parser, measured
// as the alternative to the reader.
class ExpatResultText final : public net::XmlReaderEvents {
public:
    bool didStartElement(std::string_view name) override {
        if (name == "GetDeviceListResult")
            result = std::string();
        return true;
    }
    bool foundCharacters(std::string_view text) override {
        if (result)
            result->append(text);
        return true;
    }
    bool didEndElement(std::string_view name) override { return !(result && name == "GetDeviceListResult"); }

    std::optional<std::string> result;
};

// The reader alone, on a reply document of `size` bytes, beside pugixml in place (the bare
// baseline): each copies the document into a kept buffer, reads it there and hands over the result
// text as a string of its own.
void ReplyReader(benchmark::State& state) {
    const std::string document = sizedReplyDocument(static_cast<std::size_t>(state.range(0)));
    std::string ours, theirs;
    const auto project = [&] {
        ours.assign(document);
        const auto outcome = ResultElementReader::readInPlace(ours, "GetDeviceListResult");
        benchmark::DoNotOptimize(outcome.soapResults);
        return outcome.complete;
    };
    const auto bare = [&] {
        theirs.assign(document);
        const std::string result = benchsupport::bareResult(theirs, "GetDeviceListResult");
        benchmark::DoNotOptimize(result);
        return !result.empty();
    };
    benchsupport::PairedTimes times;
    for (auto _ : state) {
        if (!times.run(state, project, bare)) {
            state.SkipWithError("a reading failed");
            break;
        }
    }
    times.report(state);
    state.counters["document bytes"] = static_cast<double>(document.size());
}
BENCHMARK(ReplyReader)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

// Expat in the reader's place, beside the same pugixml baseline: the same copy, the result element
// taken as the reader takes it.
void ReplyReaderExpat(benchmark::State& state) {
    const std::string document = sizedReplyDocument(static_cast<std::size_t>(state.range(0)));
    std::string ours, theirs;
    const auto project = [&] {
        ours.assign(document);
        ExpatResultText events;
        net::testing::readWithExpat(ours, events);
        benchmark::DoNotOptimize(events.result);
        return events.result.has_value();
    };
    const auto bare = [&] {
        theirs.assign(document);
        const std::string result = benchsupport::bareResult(theirs, "GetDeviceListResult");
        benchmark::DoNotOptimize(result);
        return !result.empty();
    };
    benchsupport::PairedTimes times;
    for (auto _ : state) {
        if (!times.run(state, project, bare)) {
            state.SkipWithError("a reading failed");
            break;
        }
    }
    times.report(state);
    state.counters["document bytes"] = static_cast<double>(document.size());
}
BENCHMARK(ReplyReaderExpat)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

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

} // namespace
