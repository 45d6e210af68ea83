/*
 * Reads the current and peak resident sizes from procfs. PeakResident resets the peak and records
 * the current size when it is constructed, so growthMegabytes can subtract that starting size from
 * the peak.
 */
#include "tools/benchsupport/PeakResident.h"

#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace benchsupport {
namespace {

constexpr int kMapAbove = 128 * 1024;

} // namespace

double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

PeakResident::PeakResident() {
    static const bool fixed = ::mallopt(M_MMAP_THRESHOLD, kMapAbove) == 1;
    (void)fixed;
    resetPeakResident();
    startMegabytes_ = residentMegabytes();
}

double PeakResident::growthMegabytes() const {
    return peakResidentMegabytes() - startMegabytes_;
}

} // namespace benchsupport
