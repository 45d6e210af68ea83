#include "ProcessThreadsCpu.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// utime and stime of one /proc/<pid>/task/<tid>/stat line, in clock ticks. The command name (field
// 2) is in parentheses and may hold blanks, so the fields are counted from its closing one.
long long threadTicks(const std::filesystem::path& statFile) {
    std::ifstream file(statFile);
    std::string line;
    if (!std::getline(file, line))
        return 0;
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int skipped = 0; skipped < 11 && fields >> field; ++skipped) {
    }
    long long user = 0;
    long long system = 0;
    fields >> user >> system;
    return user + system;
}

} // namespace

double processThreadsCpuSeconds() {
    long long ticks = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
        ticks += threadTicks(task.path() / "stat");
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
