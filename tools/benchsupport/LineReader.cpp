/*
 * Splits bytes read from a pipe into lines, keeping any partial line in pending_ between calls.
 * Each call first hands out a complete buffered line, and only otherwise polls until the deadline
 * and reads more.
 */
#include "tools/benchsupport/LineReader.h"

#include <poll.h>
#include <unistd.h>

namespace benchsupport {

std::optional<std::string> LineReader::next(std::chrono::steady_clock::time_point deadline) {
    while (true) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd_, POLLIN, 0};
        // A deadline already past, a timeout or a poll error all answer none; bytes already
        // buffered stay for a later call.
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char buffer[512];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace benchsupport
