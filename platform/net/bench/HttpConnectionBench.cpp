// One POST's round trip on loopback through HttpConnection, for bodies of 1 KiB to 1 MiB from a
// server that answers a prepared body, beside a bare libcurl POST (one easy handle, reused) of the
// same request to the same server. The CPU of every thread is counted.
#include "platform/core/RunLoop.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/bench/PreparedReplyServer.h"
#include "tools/benchsupport/AllThreadsCpu.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

const std::string kRequestBody(300, 'r');

std::string replyOf(std::int64_t size) {
    std::string body(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    return body;
}

class Collector final : public net::HttpConnectionDelegate {
public:
    void connectionDidReceiveData(net::HttpConnection&, std::string_view data) override { body.append(data); }
    void connectionDidFinishLoading(net::HttpConnection&) override { done = true; }
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override { failed = true; }

    std::string body;
    bool done = false;
    bool failed = false;
};

void HttpConnectionRoundTrip(benchmark::State& state) {
    net::bench::PreparedReplyServer server(replyOf(state.range(0)));
    const net::HttpRequest request{
        "POST",
        server.url(),
        {{"Content-Type", "application/x-gzip"}, {"Content-Length", std::to_string(kRequestBody.size())}},
        kRequestBody};
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        auto collector = std::make_shared<Collector>();
        net::HttpConnection::connectionWithRequest(request, collector);
        core::RunLoop::current().runUntil([&] { return collector->done || collector->failed; });
        if (!collector->done || collector->body.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the request did not complete");
            break;
        }
    }
    cpu.report(state);
}
BENCHMARK(HttpConnectionRoundTrip)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond);

std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BareCurlRoundTrip(benchmark::State& state) {
    net::bench::PreparedReplyServer server(replyOf(state.range(0)));
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-gzip");
    headers = curl_slist_append(headers, ("Content-Length: " + std::to_string(kRequestBody.size())).c_str());
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Expect:");
    CURL* easy = curl_easy_init();
    std::string reply;
    const std::string url = server.url();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kRequestBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(kRequestBody.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        reply.clear();
        if (curl_easy_perform(easy) != CURLE_OK || reply.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the POST failed");
            break;
        }
    }
    cpu.report(state);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}
BENCHMARK(BareCurlRoundTrip)->RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);

} // namespace
