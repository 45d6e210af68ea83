#pragma once

// CPU time of every thread of this process: the benchmark's own thread and the workers it hands
// work to (the store's queue), which the benchmark library's per-thread clock does not see.
// Summed from /proc/self/task/*/stat (user and system time, in clock ticks); a thread that has
// already ended is not counted, so read it around work whose threads outlive the measurement.
double processThreadsCpuSeconds();
