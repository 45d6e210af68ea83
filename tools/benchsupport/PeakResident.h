#pragma once

// How much memory a stretch of work holds at its peak: the growth of the process's resident size
// over it (its high-water mark, VmHWM, restarted from the present size through /proc/self/clear_refs
// when the stretch begins). Large allocations are mapped afresh and given back when freed (a fixed
// mmap threshold, set once), so that each stretch counts what it holds at once, not what an earlier
// one left in the allocator's heap.
namespace benchsupport {

class PeakResident {
public:
    PeakResident();
    // Megabytes (MiB) above the size at the start.
    double growthMegabytes() const;

private:
    double startMegabytes_;
};

// The resident size now, in MiB.
double residentMegabytes();
// Starts the process's peak resident size afresh from its present size.
void resetPeakResident();
// The peak resident size since the last reset, in MiB.
double peakResidentMegabytes();

} // namespace benchsupport
