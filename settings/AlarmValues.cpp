/*
 * Converts between the record's alarm strings and what the alarm screens show. A weekday value is
 * split into its switch and day digits, and can be rebuilt from them. A stored time gets a
 * default. Day digits or editor choices become display text. The functions keep no state and do
 * not depend on one another.
 */
#include "settings/AlarmValues.h"

#include "platform/core/Localization.h"
#include "platform/core/Text.h"

namespace AlarmValues {
namespace {

constexpr const char* kDayKeys[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
constexpr const char* kEditorNames[] = {"周一  ", "周二  ", "周三  ", "周四  ", "周五  ", "周六  ", "周日"};
constexpr const char* kPlaceholder = "0:0";

} // namespace

WeekAlarm readWeekAlarm(const std::optional<std::string>& value) {
    // An empty or missing value becomes "0:0", which reads as off with digits "0". For example,
    // "1:135" reads as on with digits "135".
    const std::string text = value.value_or("").empty() ? std::string(kPlaceholder) : *value;
    WeekAlarm alarm;
    alarm.on = core::leadingInteger(text.substr(0, 1)) != 0;
    // Text shorter than three characters, such as "1", gives no digits.
    alarm.digits = text.size() >= 3 ? text.substr(2) : std::string();
    return alarm;
}

bool isPlaceholder(const std::optional<std::string>& value) {
    // The second test runs only when a value is present. find matches anywhere, so a value like
    // "10:0" also counts as the placeholder.
    return value.value_or("").empty() || value->find(kPlaceholder) != std::string::npos;
}

std::string weekAlarmText(bool on, std::string_view digits) {
    return std::string(on ? "1" : "0") + ":" + std::string(digits);
}

std::string timeOrDefault(const std::optional<std::string>& stored) {
    if (!stored || stored->empty() || stored->find("null") != std::string::npos)
        return "00:00";
    return *stored;
}

std::string storedDaysText(std::string_view digits) {
    std::string text;
    for (const char digit : digits) {
        const int day = WeekdayDigits::dayIndex(digit);
        // Each digit adds one blank and a name, so digits of two days give two blank-led names. A
        // character that dayIndex rejects is kept as written.
        text += " " + (day >= 0 ? core::localized(kDayKeys[day]) : std::string(1, digit));
    }
    return text;
}

std::string editorDayText(const WeekdayDigits::Days& days) {
    std::string text;
    for (std::size_t day = 0; day < days.size(); ++day) {
        if (days[day])
            text += kEditorNames[day];
    }
    return text;
}

} // namespace AlarmValues
