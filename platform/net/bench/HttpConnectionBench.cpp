// One POST's round trip on loopback through HttpConnection, for bodies of 1 KiB to 1 MiB from a
// server that answers a prepared body, paired in each iteration with a bare libcurl POST (one easy
// handle, reused) of the same request to the same server.
#include "platform/core/RunLoop.h"
#include "platform/net/CurlClient.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/bench/PreparedReplyServer.h"
#include "tools/benchsupport/PairedTimes.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <optional>
#include <string_view>

namespace {

const std::string kRequestBody(300, 'r');

std::string replyOf(std::int64_t size) {
    std::string body(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// Appends the body to a buffer kept from one request to the next, as the bare call's is.
class Collector final : public net::HttpConnectionDelegate {
public:
    explicit Collector(std::string& kept) : body(kept) { body.clear(); }

    void connectionDidReceiveData(net::HttpConnection&, std::string_view data) override { body.append(data); }
    void connectionDidFinishLoading(net::HttpConnection&) override { done = true; }
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override { failed = true; }

    std::string& body;
    bool done = false;
    bool failed = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// A bare libcurl POST: one easy handle, reused, reading the socket with a buffer as large as the
// client's, so that both make the same reads.
class BareCurlPost {
public:
    explicit BareCurlPost(const net::HttpRequest& request) : easy_(curl_easy_init()) {
        for (const net::HttpHeader& header : request.headers)
            headers_ = curl_slist_append(headers_, (header.name + ": " + header.value).c_str());
        headers_ = curl_slist_append(headers_, "Accept:");
        headers_ = curl_slist_append(headers_, "Expect:");
        curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &reply_);
        curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, net::CurlClient::kReceiveBufferBytes);
    }
    ~BareCurlPost() {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }
    BareCurlPost(const BareCurlPost&) = delete;
    BareCurlPost& operator=(const BareCurlPost&) = delete;

    // The reply's body; absent when the POST failed.
    std::optional<std::string_view> post() {
        reply_.clear();
        if (curl_easy_perform(easy_) != CURLE_OK)
            return std::nullopt;
        return reply_;
    }

private:
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    std::string reply_;
};

// Each iteration posts once through HttpConnection and once with bare libcurl, to one server.
void HttpConnectionRoundTrip(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    net::bench::PreparedReplyServer server(replyOf(state.range(0)));
    const net::HttpRequest request{
        "POST",
        server.url(),
        {{"Content-Type", "application/x-gzip"}, {"Content-Length", std::to_string(kRequestBody.size())}},
        kRequestBody};
    BareCurlPost bare(request);
    std::string body;
    const auto throughTheConnection = [&] {
        auto collector = std::make_shared<Collector>(body);
        net::HttpConnection::connectionWithRequest(request, collector);
        core::RunLoop::current().runUntil([&] { return collector->done || collector->failed; });
        return collector->done && collector->body.size() == size;
    };
    const auto bareCurl = [&] {
        const auto reply = bare.post();
        return reply && reply->size() == size;
    };
    // One of each first: both sides must have sent the same request.
    if (!throughTheConnection()) {
        state.SkipWithError("the connection's request did not complete");
        return;
    }
    const net::HttpRequest sent = server.lastRequest();
    if (!bareCurl() || !net::bench::sameRequest(sent, server.lastRequest())) {
        state.SkipWithError("the bare request differs from the connection's");
        return;
    }
    benchsupport::PairedTimes times;
    for (auto _ : state) {
        if (!times.run(state, throughTheConnection, bareCurl)) {
            state.SkipWithError("a request did not complete");
            break;
        }
    }
    times.report(state);
}
BENCHMARK(HttpConnectionRoundTrip)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace
