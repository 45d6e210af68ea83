/*
 * Writes step logs line by line as a run goes, and reads them back for replay; writeStepLog writes
 * a whole log through the same writer and checks it by reading it back.
 */
#include "tools/exerciser/StepLog.h"

#include <charconv>

namespace exerciser {

namespace {

constexpr std::string_view kSeedPrefix = "# seed ";

} // namespace

StepLog::StepLog(const std::filesystem::path& path, std::uint64_t seed) {
    if (path.empty())
        return;
    out_.open(path, std::ios::trunc);
    // Flushed at once, so even a run that dies before its first step leaves its seed.
    out_ << kSeedPrefix << seed << '\n' << std::flush;
}

void StepLog::add(const Step& step) {
    if (out_.is_open())
        out_ << lineOf(step) << '\n' << std::flush;
}

std::optional<LoggedRun> readStepLog(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    LoggedRun run;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            if (!line.starts_with(kSeedPrefix))
                return std::nullopt;
            const std::string_view digits = std::string_view(line).substr(kSeedPrefix.size());
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), run.seed);
            // The seed must fill the rest of the line: "# seed 42" gives 42, "# seed 42x" is
            // refused.
            if (error != std::errc() || end != digits.data() + digits.size())
                return std::nullopt;
            continue;
        }
        // Blank lines are skipped; any other line that is not a step refuses the whole file.
        if (line.empty())
            continue;
        auto step = stepFromLine(line);
        if (!step)
            return std::nullopt;
        run.steps.push_back(std::move(*step));
    }
    // An empty file has no seed line and reads as nothing.
    if (first)
        return std::nullopt;
    return run;
}

bool writeStepLog(const std::filesystem::path& path, const LoggedRun& run) {
    {
        StepLog log(path, run.seed);
        for (const Step& step : run.steps)
            log.add(step);
    }
    return readStepLog(path).has_value();
}

} // namespace exerciser
