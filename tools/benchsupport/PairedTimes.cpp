/*
 * Times a project call against a bare-library call within the same iteration, each with the steady
 * clock and the process CPU clock. run takes one pair per iteration, adds their times to running
 * sums and keeps that iteration's ratio of real times. report turns the sums into per-iteration
 * means and the ratios into a median. The size of ratios_ serves both as the iteration count and
 * as the switch that alternates which call goes first.
 */
#include "tools/benchsupport/PairedTimes.h"

#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>

namespace benchsupport {
namespace {

double microseconds(std::chrono::nanoseconds time) {
    return std::chrono::duration<double, std::micro>(time).count();
}

// Zero when the divisor is zero, so an iteration whose bare call took no measurable time gives a
// ratio of 0 rather than infinity or NaN.
double ratioOf(std::chrono::nanoseconds a, std::chrono::nanoseconds b) {
    return b.count() > 0 ? static_cast<double>(a.count()) / static_cast<double>(b.count()) : 0.0;
}

} // namespace

PairedTimes::Timed PairedTimes::timed(const Call& call) {
    const auto cpuBefore = processCpuTime();
    const auto before = std::chrono::steady_clock::now();
    Timed result;
    result.done = call();
    result.real = std::chrono::steady_clock::now() - before;
    result.cpu = processCpuTime() - cpuBefore;
    return result;
}

bool PairedTimes::run(benchmark::State& state, const Call& project, const Call& bare) {
    // Each goes first every other iteration, so that neither always finds the caches the other left.
    const bool projectFirst = ratios_.size() % 2 == 0;
    Timed ours, theirs;
    if (projectFirst) {
        ours = timed(project);
        theirs = timed(bare);
    } else {
        theirs = timed(bare);
        ours = timed(project);
    }
    state.SetIterationTime(std::chrono::duration<double>(ours.real).count());
    projectReal_ += ours.real;
    projectCpu_ += ours.cpu;
    bareReal_ += theirs.real;
    bareCpu_ += theirs.cpu;
    ratios_.push_back(ratioOf(ours.real, theirs.real));
    return ours.done && theirs.done;
}

void PairedTimes::report(benchmark::State& state) const {
    if (ratios_.empty())
        return;
    std::vector<double> sorted = ratios_;
    std::sort(sorted.begin(), sorted.end());
    // With four ratios 0.9, 1.0, 1.2 and 3.0, middle is 2 and the median is (1.0 + 1.2) / 2 = 1.1;
    // with an odd count it is the middle element.
    const std::size_t middle = sorted.size() / 2;
    const double median =
        sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    const double iterations = static_cast<double>(ratios_.size());
    state.counters["project us"] = microseconds(projectReal_) / iterations;
    state.counters["bare us"] = microseconds(bareReal_) / iterations;
    state.counters["project CPU us"] = microseconds(projectCpu_) / iterations;
    state.counters["bare CPU us"] = microseconds(bareCpu_) / iterations;
    state.counters["ratio"] = median;
    state.counters["ratio of totals"] = ratioOf(projectReal_, bareReal_);
    state.counters["CPU ratio"] = ratioOf(projectCpu_, bareCpu_);
}

} // namespace benchsupport
