#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace benchsupport {

// The lines another process writes into a pipe, each waited for until a deadline.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line without its end; none when the deadline passed or the pipe ended first.
    std::optional<std::string> next(std::chrono::steady_clock::time_point deadline);

private:
    int fd_;
    std::string pending_;
};

} // namespace benchsupport
