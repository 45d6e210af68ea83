/*
 * Writes a run's result as tab-separated tagged lines and reads it back: a "steps" line with the
 * count, an optional "fault" line with kind and detail, and one "event" line per counted outcome.
 * The reader skips tags it does not know.
 */
#include "tools/exerciser/RunReport.h"

#include <fstream>
#include <sstream>
#include <string>

namespace exerciser {

namespace {

// Tabs and line ends become spaces, so each value stays inside its field and its line; a name that
// held them reads back with spaces there.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    }
    return text;
}

} // namespace

bool writeRunReport(const std::filesystem::path& path, const RunResult& result) {
    std::ofstream out(path, std::ios::trunc);
    out << "steps\t" << result.steps.size() << '\n';
    if (result.fault)
        out << "fault\t" << oneLine(result.fault->kind) << '\t' << oneLine(result.fault->detail) << '\n';
    for (const auto& [event, count] : result.events)
        out << "event\t" << count << '\t' << oneLine(event) << '\n';
    // The stream keeps any earlier failure, so false covers a file that did not open as well as a
    // failed write.
    return static_cast<bool>(out.flush());
}

std::optional<RunResult> readRunReport(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    RunResult result;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        std::getline(fields, tag, '\t');
        if (tag == "steps") {
            std::size_t steps = 0;
            fields >> steps;
            // Only the count is kept, so the vector is filled with default steps to match the
            // run's length.
            result.steps.resize(steps);
        } else if (tag == "fault") {
            Fault fault;
            std::getline(fields, fault.kind, '\t');
            std::getline(fields, fault.detail);
            result.fault = fault;
        } else if (tag == "event") {
            int count = 0;
            std::string event;
            fields >> count;
            // Skips the tab between count and name; the name runs to the line's end.
            fields.ignore(1);
            std::getline(fields, event);
            // Adding rather than assigning sums repeated lines for the same event.
            result.events[event] += count;
        }
    }
    return result;
}

} // namespace exerciser
