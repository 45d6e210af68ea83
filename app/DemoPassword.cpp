/*
 * Takes the demo password from the environment variable when it is non-empty, otherwise from the
 * input's first line.
 */
#include "app/DemoPassword.h"

#include <cstdlib>

std::optional<std::string> demoPassword(std::istream& input) {
    if (const char* given = std::getenv("QUORVANE_DEMO_PASSWORD"); given && *given)
        return std::string(given);
    std::string line;
    if (!std::getline(input, line))
        return std::nullopt;
    // Drops the carriage return that a CRLF line ending leaves behind.
    if (line.ends_with('\r'))
        line.pop_back();
    return line.empty() ? std::nullopt : std::optional(line);
}
