#pragma once

// CPU time of the whole process for benchmarks: every thread's, including threads that have ended
// (a dispatch queue's worker, a request's), which a benchmark's own per-thread timer leaves out.
namespace bench {

// Seconds of CPU the process has used so far, user and system, all threads together.
double processCpuSeconds();

} // namespace bench
