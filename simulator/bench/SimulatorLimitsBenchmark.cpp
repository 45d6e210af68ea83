// What a request can make the simulated service spend: the CPU of every thread of the process and
// the memory it holds, for a small compressed request that inflates to a large envelope, for envelopes
// of a shape that once cost more than their size, and for reports it keeps.
#include "platform/core/Configuration.h"
#include "platform/net/Compression.h"
#include "platform/net/tests/LoopbackClient.h"
#include "service/ServiceEnvelope.h"
#include "simulator/SimulatedService.h"
#include "tools/benchsupport/PeakResident.h"
#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>

namespace {

const std::string kSoap = "http://www.w3.org/2003/05/soap-envelope";
const std::string kAddressing = "http://www.w3.org/2005/08/addressing";

// The CPU time of every thread of the process, the service's included, and its resident size.
using benchsupport::peakResidentMegabytes;
using benchsupport::processCpuSeconds;
using benchsupport::resetPeakResident;
using benchsupport::residentMegabytes;

// The bytes the process's allocator has handed out and not had back, on every thread.
double allocatedMegabytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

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

// Posts the gzip body on a connection of its own and reads the answer to its end, however long the
// service takes; answers the status line.
std::string post(const std::string& body) {
    const std::string reply = net::testing::exchange(
        service().port(),
        "POST /Client HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-gzip\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
        std::chrono::seconds(0));
    return reply.substr(0, reply.find("\r\n"));
}

std::string envelope(const std::string& action, const std::string& declarations,
                     const std::string& headerBlocks, const std::string& body) {
    return "<s:Envelope xmlns:s=\"" + kSoap + "\" xmlns:a=\"" + kAddressing + "\"" + declarations +
           "><s:Header><a:Action>http://tempuri.org/IClient/" + action + "</a:Action>" + headerBlocks +
           "</s:Header><s:Body><" + action + " xmlns=\"http://tempuri.org/\">" + body + "</" + action +
           "></s:Body></s:Envelope>";
}

std::string repeated(const std::string& part, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + part.size());
    while (text.size() < bytes)
        text += part;
    return text;
}

// Runs the posts, counting the CPU of the whole process per request and the peak memory.
void measure(benchmark::State& state, const std::string& body) {
    service();
    double cpu = 0;
    double peakGrowth = 0;
    std::string status;
    for (auto _ : state) {
        const double resident = residentMegabytes();
        resetPeakResident();
        const double before = processCpuSeconds();
        status = post(body);
        cpu += processCpuSeconds() - before;
        peakGrowth = std::max(peakGrowth, peakResidentMegabytes() - resident);
        service().clearRequests();
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["body_kb"] = static_cast<double>(body.size()) / 1024.0;
    state.counters["peak_growth_mb"] = peakGrowth;
    state.SetLabel(status);
}

// About 65 KB of gzip that inflates to about 64 MiB of empty elements in a header block.
void CompressedRequestOfManyElements(benchmark::State& state) {
    const std::string body = net::compress(
        envelope("GetDeviceList", "",
                 "<x:B xmlns:x=\"urn:x\">" + repeated("<x:i/>", (std::size_t{64} << 20) - 4096) + "</x:B>",
                 "<loginId>1001</loginId>"));
    measure(state, body);
}
BENCHMARK(CompressedRequestOfManyElements)->Unit(benchmark::kMillisecond)->Iterations(1);

// An envelope of about the given kilobytes: prefixes declared on the envelope, and as many header blocks.
void ManyNamespacesOverManyHeaderBlocks(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0)) * 1024 / 24;
    std::string declarations;
    for (std::size_t i = 0; i < count; ++i)
        declarations += " xmlns:p" + std::to_string(i) + "=\"urn:p\"";
    const std::string body = net::compress(
        envelope("GetDeviceList", declarations, repeated("<p0:h/>", count * 7), "<loginId>1001</loginId>"));
    measure(state, body);
}
BENCHMARK(ManyNamespacesOverManyHeaderBlocks)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// Eight reports of the given inflated megabytes each (a highly compressible text), and what the
// process holds after them: the records, and the reports the service keeps in its state.
void EightReportsKept(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const std::string body =
        net::compress(envelope("ExceptionError", "", "",
                               "<error>" + repeated("stack frame ", (megabytes << 20) - 4096) + "</error>"));
    service().clearRequests();
    double held = 0;
    std::string status;
    for (auto _ : state) {
        const double before = allocatedMegabytes();
        for (int i = 0; i < 8; ++i)
            status = post(body);
        held = allocatedMegabytes() - before;
    }
    state.counters["body_kb"] = static_cast<double>(body.size()) / 1024.0;
    state.counters["held_mb"] = held;
    state.counters["recorded"] = static_cast<double>(service().requests().size());
    state.SetLabel(status);
}
BENCHMARK(EightReportsKept)->Arg(3)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
