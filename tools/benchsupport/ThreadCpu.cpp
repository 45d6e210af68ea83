#include "tools/benchsupport/ThreadCpu.h"

#include <ctime>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace benchsupport {
namespace {

// After the name's closing parenthesis: state (field 3) ... utime (field 14), stime (field 15).
constexpr int kUtimeAfterName = 11;

std::chrono::nanoseconds fromTicks(long long ticks) {
    static const long perSecond = sysconf(_SC_CLK_TCK);
    return std::chrono::nanoseconds(ticks * (1'000'000'000LL / perSecond));
}

std::optional<std::string> readLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

std::optional<long long> nextNumber(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc())
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return value;
}

} // namespace

std::optional<StatLine> parseStatLine(std::string_view line) {
    // The name may itself hold blanks and parentheses: it ends at the last closing parenthesis.
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    StatLine parsed{std::string(line.substr(open + 1, close - open - 1))};
    std::string_view rest = line.substr(close + 1);
    for (int field = 0; field < kUtimeAfterName; ++field) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(blank);
    }
    const auto utime = nextNumber(rest);
    const auto stime = nextNumber(rest);
    if (!utime || !stime)
        return std::nullopt;
    parsed.ticks = *utime + *stime;
    return parsed;
}

std::vector<ThreadCpu> threadCpuTimes() {
    std::vector<ThreadCpu> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const auto line = readLine(entry.path() / "stat");
        const auto parsed = line ? parseStatLine(*line) : std::nullopt;
        if (!parsed)
            continue; // the thread ended while we looked
        int tid = 0;
        const std::string name = entry.path().filename().string();
        std::from_chars(name.data(), name.data() + name.size(), tid);
        threads.push_back({tid, parsed->name, fromTicks(parsed->ticks)});
    }
    return threads;
}

std::chrono::nanoseconds processCpuTime() {
    // The process clock keeps the time of threads that have ended, in nanoseconds.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

double processCpuSeconds() {
    return std::chrono::duration<double>(processCpuTime()).count();
}

} // namespace benchsupport
