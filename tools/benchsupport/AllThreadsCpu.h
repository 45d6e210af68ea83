#pragma once

#include "tools/benchsupport/ThreadCpu.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace benchsupport {

// The CPU that every thread of the process spends while a benchmark runs its loop. Made just before
// the loop and reported just after it, it adds counters per iteration, in microseconds:
// "CPU all threads us" (the whole process, threads that ended included) and "CPU <name> us" for
// each thread name that spent any (threads of one name, such as a queue's workers, are summed).
class AllThreadsCpu {
public:
    AllThreadsCpu();

    void report(benchmark::State& state) const;

private:
    std::chrono::nanoseconds processStart_;
    std::map<int, std::chrono::nanoseconds> threadStart_; // by thread id
};

} // namespace benchsupport
