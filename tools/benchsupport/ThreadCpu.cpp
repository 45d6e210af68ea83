/*
 * Reads the kernel's per-thread accounting from /proc/self/task, which holds one directory per
 * live thread. threadCpuTimes parses each thread's stat line into ticks and converts them to
 * nanoseconds. threadSwitches parses each status text for the switch counts. Both take the tid
 * from the directory name. The parsers take plain text, so they can be tested without /proc.
 * processCpuTime reads the process CPU clock instead, which keeps the time of threads that have
 * ended.
 */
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

// Uses a whole number of nanoseconds per tick: at 100 ticks a second each tick is 10,000,000 ns,
// so 12 ticks give 120 ms.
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

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A directory name that does not start with digits leaves the tid 0.
int tidOf(const std::filesystem::path& task) {
    int tid = 0;
    const std::string name = task.filename().string();
    std::from_chars(name.data(), name.data() + name.size(), tid);
    return tid;
}

// The text after "key:" and its tab on the line that begins with the key.
std::optional<std::string_view> statusField(std::string_view status, std::string_view key) {
    for (std::size_t begin = 0; begin < status.size();) {
        std::size_t end = status.find('\n', begin);
        if (end == std::string_view::npos)
            end = status.size();
        std::string_view line = status.substr(begin, end - begin);
        // The colon must follow the key at once, so a line whose key merely begins with the wanted
        // one is passed over.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':') {
            line.remove_prefix(key.size() + 1);
            while (!line.empty() && (line.front() == '\t' || line.front() == ' '))
                line.remove_prefix(1);
            return line;
        }
        begin = end + 1;
    }
    return std::nullopt;
}

// Skips leading blanks, parses a signed whole number and advances rest past it, so successive
// calls read successive fields; when no digits follow it answers none, with only the blanks
// consumed.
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
    // Skips the eleven blank-separated fields from state up to the one before utime, leaving rest
    // at the blank before utime; too few fields answer none.
    for (int field = 0; field < kUtimeAfterName; ++field) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(blank);
    }
    // For "... 7 5 ..." utime 7 and stime 5 give 12 ticks.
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
    // With the error_code overload, a directory that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const auto line = readLine(entry.path() / "stat");
        const auto parsed = line ? parseStatLine(*line) : std::nullopt;
        if (!parsed)
            continue; // the thread ended while we looked
        threads.push_back({tidOf(entry.path()), parsed->name, fromTicks(parsed->ticks)});
    }
    return threads;
}

std::optional<ThreadSwitches> parseStatusSwitches(std::string_view status) {
    const auto name = statusField(status, "Name");
    auto voluntary = statusField(status, "voluntary_ctxt_switches");
    auto involuntary = statusField(status, "nonvoluntary_ctxt_switches");
    // All three lines must be present; if any is missing the text answers none before any count is
    // parsed.
    if (!name || !voluntary || !involuntary)
        return std::nullopt;
    ThreadSwitches counts{0, std::string(*name)};
    const auto voluntaryCount = nextNumber(*voluntary);
    const auto involuntaryCount = nextNumber(*involuntary);
    if (!voluntaryCount || !involuntaryCount)
        return std::nullopt;
    counts.voluntary = *voluntaryCount;
    counts.involuntary = *involuntaryCount;
    return counts;
}

std::vector<ThreadSwitches> threadSwitches() {
    std::vector<ThreadSwitches> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const auto text = readText(entry.path() / "status");
        auto parsed = text ? parseStatusSwitches(*text) : std::nullopt;
        if (!parsed)
            continue; // the thread ended while we looked
        parsed->tid = tidOf(entry.path());
        threads.push_back(std::move(*parsed));
    }
    return threads;
}

std::chrono::nanoseconds processCpuTime() {
    // The process clock keeps the time of threads that have ended, in nanoseconds.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // tv_sec and tv_nsec are added as durations: 2 s and 500,000,000 ns give 2,500,000,000 ns.
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

double processCpuSeconds() {
    return std::chrono::duration<double>(processCpuTime()).count();
}

} // namespace benchsupport
