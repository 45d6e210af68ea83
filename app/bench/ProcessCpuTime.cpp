#include "app/bench/ProcessCpuTime.h"

#include <ctime>

namespace bench {

// The process clock rather than summing /proc/self/task/*/stat: it keeps the time of threads that
// have already ended and counts in nanoseconds, where the task files count in clock ticks.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
