/*
 * Cuts the bind number out of a scanned text, and a "?" wins over any "/": "a/b?123?c" gives
 * "123", and "a/b/456" gives "456".
 */
#include "account/BindNumberFromScan.h"

std::string bindNumberFromScan(const std::string& text) {
    if (const auto mark = text.find('?'); mark != std::string::npos) {
        const auto start = mark + 1;
        const auto next = text.find('?', start);
        return text.substr(start, next == std::string::npos ? std::string::npos : next - start);
    }
    if (const auto slash = text.rfind('/'); slash != std::string::npos)
        return text.substr(slash + 1);
    return text;
}
