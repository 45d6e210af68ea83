#pragma once

#include <optional>
#include <string>
#include <vector>

// What the report of an uncaught exception says: the exception's type, its message when it has
// one, and the symbolised frames of the stack where it was thrown, innermost first.
struct ExceptionReport {
    std::string name;
    std::optional<std::string> reason;
    std::vector<std::string> callStackSymbols;
};

// The report's text: a heading, "name:" with the name, "reason:" and the reason ("(null)" when
// there is none) on the lines after it, "callStackSymbols:" and one frame a line, with no line feed
// after the last frame.
std::string formatExceptionReport(const ExceptionReport& report);
