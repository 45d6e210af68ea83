/*
 * Turns a stored position's raw fields into what the home screen shows: coordinate numbers,
 * battery and fix-kind picture names, and a time text. The functions keep no state;
 * positionTimeText alone reads the clock, to tell whether a position is from today.
 */
#include "shell/HomeScreenTexts.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"

#include <charconv>
#include <cmath>

namespace {

// The date formatter writes months only as numbers: the English long date names them here.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

} // namespace

std::string part(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : std::string{};
}

double coordinateDegrees(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return 0;
    double value = 0;
    // from_chars reads the longest number at the start and leaves the rest unread, so "12.5abc"
    // gives 12.5. A leading space or '+', or a value out of range, sets the error and gives 0.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc{} && std::isfinite(value) ? value : 0;
}

// The bounds are inclusive: 25 gives bat_0, 26 gives bat_1, 100 gives bat_3, and -1 or 101 give
// bat_255.
std::string batteryIconName(long long electricity) {
    if (electricity < 0 || electricity > 100)
        return "bat_255";
    if (electricity <= 25)
        return "bat_0";
    if (electricity <= 50)
        return "bat_1";
    if (electricity <= 75)
        return "bat_2";
    return "bat_3";
}

std::optional<std::string> fixIconName(long long locationType, const DeviceModel& watch, bool isGPS) {
    switch (locationType) {
    case 1:
        return "gps_icon";
    case 2:
        return watch.DeviceType.value_or("") == "1" && !isGPS ? "gps_icon" : "lbs_icon";
    case 3:
        return "WIFI_icon";
    default:
        return std::nullopt;
    }
}

std::string positionTimeText(const LocationModel& position, long long languageCode) {
    const std::string deviceTime = position.DeviceTime.value_or("");
    if (deviceTime.empty())
        return {};
    // Only the first ten characters, the yyyy/MM/dd part, are compared with today's date in the
    // same format. A shorter ServerTime is compared whole and so never matches.
    const std::string serverDay = position.ServerTime.value_or("").substr(0, 10);
    const std::string today = core::formatDate(core::wallNow(), "yyyy/MM/dd");
    const auto parsed = core::parseDate(deviceTime, "yyyy/MM/dd HH:mm:ss");
    if (!parsed)
        return {};
    if (serverDay == today)
        return core::formatDate(*parsed, "HH:mm");
    if (languageCode == 1) {
        const long long month = core::leadingInteger(core::formatDate(*parsed, "M"));
        // A month number of 1 gives index 0 (January), and 12 gives 11 (December).
        return core::formatDate(*parsed, "d") + " " + kMonthNames[(month + 11) % 12] + "," +
               core::formatDate(*parsed, "yyyy HH:mm");
    }
    return core::formatDate(*parsed, "yyyy") + "年" + core::formatDate(*parsed, "M") + "月" +
           core::formatDate(*parsed, "d") + "日 " + core::formatDate(*parsed, "HH:mm");
}
