#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

namespace benchsupport {

// Times the project's call beside the bare libraries' call of the same work within each iteration,
// so that the load on a shared machine falls on both alike: separate benchmarks, run seconds apart,
// see different loads. The two run in turn, first one then the other, each timed apart (real time
// and the CPU of every thread of the process). The iteration's manual time is the project's call.
//
// Counters: "project us" and "bare us" (real time, per iteration), "project CPU us" and "bare CPU
// us" (every thread), "ratio" (the median of the iterations' ratios of real time, which a call the
// scheduler held up moves little), "ratio of totals" and "CPU ratio" (the sums over all iterations).
class PairedTimes {
public:
    using Call = std::function<bool()>;

    // Runs both calls once; answers whether both did their work.
    bool run(benchmark::State& state, const Call& project, const Call& bare);
    void report(benchmark::State& state) const;

private:
    struct Timed {
        std::chrono::nanoseconds real{0};
        std::chrono::nanoseconds cpu{0};
        bool done = false;
    };
    static Timed timed(const Call& call);

    std::vector<double> ratios_;
    std::chrono::nanoseconds projectReal_{0}, bareReal_{0}, projectCpu_{0}, bareCpu_{0};
};

} // namespace benchsupport
