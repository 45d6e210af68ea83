/*
 * Checks formatExceptionReport against exact expected texts: a fixed heading, the name, the reason
 * on lines of its own (the text "(null)" when it is absent), then the frames one to a line.
 */
#include "store/ExceptionReport.h"

#include <gtest/gtest.h>

namespace {

// One case: a report and the exact text it must format to.
struct FormatCase {
    const char* description;
    ExceptionReport report;
    std::string expected;
};

TEST(ExceptionReportTest, FormatsNameReasonAndFrames) {
    const std::string heading = "========异常错误报告========\n";
    // The empty reason and the missing one differ only in "(null)", and a reason ending in a line
    // feed keeps that feed before the line that follows.
    const std::vector<FormatCase> cases{
        {"a missing reason",
         {"std::bad_alloc", std::nullopt, {"0 frame"}},
         heading + "name:std::bad_alloc\nreason:\n(null)\ncallStackSymbols:\n0 frame"},
        {"an empty reason is not a missing one",
         {"Failure", "", {"0 frame"}},
         heading + "name:Failure\nreason:\n\ncallStackSymbols:\n0 frame"},
        {"a reason of several lines",
         {"std::runtime_error", "first\nsecond\n", {"0 frame"}},
         heading + "name:std::runtime_error\nreason:\nfirst\nsecond\n\ncallStackSymbols:\n0 frame"},
        {"several frames, innermost first",
         {"std::out_of_range",
          "vector::_M_range_check",
          {"0 a.out(thrower()+0x1f) [0x1]", "1 a.out(main+0x9) [0x2]", "2 libc.so.6(+0x271ca) [0x3]"}},
         heading + "name:std::out_of_range\nreason:\nvector::_M_range_check\ncallStackSymbols:\n"
                   "0 a.out(thrower()+0x1f) [0x1]\n1 a.out(main+0x9) [0x2]\n2 libc.so.6(+0x271ca) [0x3]"},
        {"no frames", {"int", std::nullopt, {}}, heading + "name:int\nreason:\n(null)\ncallStackSymbols:\n"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string text = formatExceptionReport(c.report);
        EXPECT_EQ(text, c.expected);
        // A last line feed can only be checked when there is a last frame; with none the text ends
        // on the feed after callStackSymbols:.
        if (!c.report.callStackSymbols.empty()) {
            EXPECT_NE(text.back(), '\n') << "no line feed after the last frame";
        }
    }
}

} // namespace
