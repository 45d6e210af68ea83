/*
 * Turns "HH:MM" texts into comparable numbers and checks a class timetable with them. number joins
 * hour and minute digits, hasLatestTime decides whether the arrive-home time takes part,
 * classTimeCheck tests the order, and checkWithNoonBounds puts the noon bounds ahead of it, giving
 * a Verdict that toastKey maps to a message key.
 */
#include "settings/ClassTimeCheck.h"

#include "platform/core/Text.h"

#include <cctype>

namespace ClassTime {
namespace {

// 12:00 in number's form, with hour and minute digits joined.
constexpr long long kNoon = 1200;

} // namespace

long long number(std::string_view time) {
    std::string digits;
    for (const std::string& part : core::split(time, ":"))
        digits += part;
    // "07:50" joins to "0750" and reads 750; "12:05" reads 1205, so a larger number is a later
    // time of day.
    return core::leadingInteger(digits);
}

bool hasLatestTime(const std::optional<std::string>& latestTime) {
    // The text "(null)" counts as no time, like an absent or empty one.
    if (!latestTime || latestTime->empty() || *latestTime == "(null)")
        return false;
    const auto colon = latestTime->find(':');
    // A colon needs digits on both sides. find takes the first colon, so a second colon fails the
    // digit loop below. "7:5" passes.
    if (colon == std::string::npos || colon == 0 || colon + 1 == latestTime->size())
        return false;
    for (std::size_t at = 0; at < latestTime->size(); ++at) {
        if (at != colon && !std::isdigit(static_cast<unsigned char>((*latestTime)[at])))
            return false;
    }
    return true;
}

bool classTimeCheck(const ClassTimes& times, const std::optional<std::string>& latestTime) {
    const long long morningStart = number(times.morningStart);
    const long long morningEnd = number(times.morningEnd);
    const long long afternoonStart = number(times.afternoonStart);
    const long long afternoonEnd = number(times.afternoonEnd);
    // 08:00-11:30 and 14:00-17:00 give 800 ≤ 1130 ≤ 1400 ≤ 1700 and pass; a morning ending 14:30
    // fails, since 1430 > 1400.
    if (morningStart > morningEnd || afternoonStart > afternoonEnd || morningEnd > afternoonStart)
        return false;
    if (!hasLatestTime(latestTime))
        return true;
    const long long latest = number(*latestTime);
    return !(afternoonEnd > latest || morningStart > latest || morningEnd > latest ||
             afternoonStart > latest);
}

Verdict checkWithNoonBounds(const ClassTimes& times, const std::optional<std::string>& latestTime) {
    // The morning bound is tested first, so times failing both bounds report MorningEndAfterNoon.
    // 12:00 passes both bounds; a morning ending 12:30 (1230) fails.
    if (number(times.morningEnd) > kNoon)
        return Verdict::MorningEndAfterNoon;
    if (number(times.afternoonStart) < kNoon)
        return Verdict::AfternoonStartBeforeNoon;
    return classTimeCheck(times, latestTime) ? Verdict::Passes : Verdict::WrongOrder;
}

const char* toastKey(Verdict verdict) {
    switch (verdict) {
    case Verdict::MorningEndAfterNoon:
        return "select_morning_time";
    case Verdict::AfternoonStartBeforeNoon:
        return "select_afternoon_time";
    case Verdict::WrongOrder:
        return "select_right_time";
    case Verdict::Passes:
        break;
    }
    // Passes has no toast and gives the empty key.
    return "";
}

} // namespace ClassTime
