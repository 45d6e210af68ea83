/*
 * Builds the report text section by section; frames are joined with a line feed put before every
 * frame but the first, so none trails.
 */
#include "store/ExceptionReport.h"

std::string formatExceptionReport(const ExceptionReport& report) {
    std::string text = "========异常错误报告========\n";
    text += "name:" + report.name + "\n";
    text += "reason:\n" + report.reason.value_or("(null)") + "\n";
    text += "callStackSymbols:\n";
    const char* separator = "";
    for (const std::string& frame : report.callStackSymbols) {
        text += separator + frame;
        separator = "\n";
    }
    return text;
}
