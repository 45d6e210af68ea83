/*
 * Measures CPU per benchmark iteration. The constructor records the process's CPU and each live
 * thread's CPU by id; report subtracts those starting values from the current readings, sums the
 * results by thread name and registers them as counters averaged over iterations, in microseconds.
 */
#include "tools/benchsupport/AllThreadsCpu.h"

namespace benchsupport {
namespace {

double microseconds(std::chrono::nanoseconds cpu) {
    return std::chrono::duration<double, std::micro>(cpu).count();
}

benchmark::Counter perIteration(std::chrono::nanoseconds cpu) {
    // kAvgIterations has the benchmark library divide the total by the number of iterations.
    return benchmark::Counter(microseconds(cpu), benchmark::Counter::kAvgIterations);
}

} // namespace

AllThreadsCpu::AllThreadsCpu() : processStart_(processCpuTime()) {
    for (const ThreadCpu& thread : threadCpuTimes())
        threadStart_[thread.tid] = thread.cpu;
}

void AllThreadsCpu::report(benchmark::State& state) const {
    std::map<std::string, std::chrono::nanoseconds> byName;
    for (const ThreadCpu& thread : threadCpuTimes()) {
        const auto start = threadStart_.find(thread.tid);
        // A thread missing from threadStart_ started after construction, so all of its CPU counts.
        const auto spent =
            thread.cpu - (start == threadStart_.end() ? std::chrono::nanoseconds(0) : start->second);
        // Threads that spent nothing since the start get no counter of their own.
        if (spent.count() > 0)
            byName[thread.name] += spent;
    }
    state.counters["CPU all threads us"] = perIteration(processCpuTime() - processStart_);
    for (const auto& [name, spent] : byName)
        state.counters["CPU " + name + " us"] = perIteration(spent);
}

} // namespace benchsupport
