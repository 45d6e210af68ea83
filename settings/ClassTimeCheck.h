#pragma once

#include <optional>
#include <string>
#include <string_view>

// The morning and the afternoon class period as the class-time editor shows them, each time "HH:MM".
struct ClassTimes {
    std::string morningStart;
    std::string morningEnd;
    std::string afternoonStart;
    std::string afternoonEnd;
};

// The class-time checks shared by the class-time disable and the class schedule.
namespace ClassTime {

enum class Verdict {
    Passes,
    MorningEndAfterNoon,      // "select_morning_time"
    AfternoonStartBeforeNoon, // "select_afternoon_time"
    WrongOrder,               // "select_right_time"
};

// A time as a number: the hour text and the minute text joined and read as a decimal integer
// (07:50 gives 750).
long long number(std::string_view time);

// Whether the watch has a latest arrive-home time to compare with: set, and a time.
bool hasLatestTime(const std::optional<std::string>& latestTime);

// The seven order tests, the first true one failing: each start before its end, the morning
// before the afternoon, and no time after the latest arrive-home time. Equal times pass. A watch
// without a latest arrive-home time takes part in the first three only.
bool classTimeCheck(const ClassTimes& times, const std::optional<std::string>& latestTime);

// The two noon bounds (the morning ends by 12:00, the afternoon starts at 12:00 or later), then
// classTimeCheck.
Verdict checkWithNoonBounds(const ClassTimes& times, const std::optional<std::string>& latestTime);

// The localisation key of a failing verdict's toast.
const char* toastKey(Verdict verdict);

} // namespace ClassTime
