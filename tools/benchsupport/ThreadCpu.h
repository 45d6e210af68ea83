#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The CPU time of this process's threads as the kernel accounts it (/proc), so that a benchmark sees
// what its work costs on every thread (the network thread, dispatch queues, a server thread in the same
// process), not only on the thread that runs the benchmark loop. The kernel counts in clock ticks
// (10 ms on most systems): measure over a second or more.
namespace benchsupport {

struct ThreadCpu {
    int tid = 0;
    std::string name;                // the thread's name, such as "network"
    std::chrono::nanoseconds cpu{0}; // user and system time
};

// One line of /proc/<pid>/task/<tid>/stat: the name and the user and system time in clock ticks.
struct StatLine {
    std::string name;
    long long ticks = 0;
};
std::optional<StatLine> parseStatLine(std::string_view line);

// Every thread of the process that is still running.
std::vector<ThreadCpu> threadCpuTimes();

// How often a thread of the process has left its CPU so far: voluntarily (it waited, so each of
// these is one wake) and not (it was preempted).
struct ThreadSwitches {
    int tid = 0;
    std::string name;
    long long voluntary = 0;
    long long involuntary = 0;
};
// The name and the two counts of a /proc/<pid>/task/<tid>/status text; the tid is left 0.
std::optional<ThreadSwitches> parseStatusSwitches(std::string_view status);
// Every thread of the process that is still running.
std::vector<ThreadSwitches> threadSwitches();
// The whole process: its running threads and those that have ended (the process clock, in
// nanoseconds).
std::chrono::nanoseconds processCpuTime();
// The same, in seconds.
double processCpuSeconds();

} // namespace benchsupport
