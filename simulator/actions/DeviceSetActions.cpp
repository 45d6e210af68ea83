#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace simulator {
namespace {

using nlohmann::json;

bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isNumber(std::string_view text) {
    return !text.empty() && allDigits(text);
}

bool isFlag(std::string_view text) {
    return text == "0" || text == "1";
}

// Twelve flags joined by "-".
bool isSetInfo(std::string_view text) {
    if (text.size() != 23)
        return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (at % 2 == 0 ? !isFlag(text.substr(at, 1)) : text[at] != '-')
            return false;
    }
    return true;
}

// A flag, ":", weekday digits.
bool isWeekAlarm(std::string_view text) {
    return text.size() >= 2 && isFlag(text.substr(0, 1)) && text[1] == ':' && allDigits(text.substr(2));
}

// Start "-" end.
bool isPeriod(std::string_view text) {
    return text.size() == 11 && text[5] == '-' && minutesOfDay(text.substr(0, 5)) &&
           minutesOfDay(text.substr(6));
}

// The values of one form of the request, as the service keeps them in the watch's "DeviceSet";
// none when a value is malformed.
std::optional<json> changes(const ServiceCall& call) {
    json set = json::object();
    if (call.has("setInfo")) {
        const std::string& sos = call.value("sosMsgswitch");
        if (!isSetInfo(call.value("setInfo")) || !isNumber(call.value("brightScreen")) ||
            !isNumber(call.value("locationMode")) || !isNumber(call.value("locationTime")) ||
            !isNumber(call.value("flowerNumber")) || !isFlag(sos))
            return std::nullopt;
        set["SetInfo"] = call.value("setInfo");
        set["BrightScreen"] = call.value("brightScreen");
        set["LocationMode"] = call.value("locationMode");
        set["LocationTime"] = call.value("locationTime");
        set["FlowerNumber"] = call.value("flowerNumber");
        // The request carries the inverse of the SOS switch; the service reports the state.
        set["SosMsgswitch"] = sos == "0" ? "1" : "0";
    } else if (call.has("timeClose")) {
        if (!minutesOfDay(call.value("timeClose")) || !minutesOfDay(call.value("timeOpen")))
            return std::nullopt;
        set["TimerClose"] = call.value("timeClose");
        set["TimerOpen"] = call.value("timeOpen");
    } else if (call.has("weekAlarm1")) {
        for (const char* index : {"1", "2", "3"}) {
            const std::string week = call.value(std::string("weekAlarm") + index);
            const std::string time = call.value(std::string("alarm") + index);
            if (!isWeekAlarm(week) || !minutesOfDay(time))
                return std::nullopt;
            set[std::string("WeekAlarm") + index] = week;
            set[std::string("Alarm") + index] = time;
        }
    } else if (call.has("classDisable1")) {
        if (!isPeriod(call.value("classDisable1")) || !isPeriod(call.value("classDisable2")) ||
            !allDigits(call.value("weekDisable")))
            return std::nullopt;
        set["ClassDisabled1"] = call.value("classDisable1");
        set["ClassDisabled2"] = call.value("classDisable2");
        set["WeekDisabled"] = call.value("weekDisable");
    }
    return set;
}

json updateDeviceSet(const ServiceCall& call, SimulatorStore& store) {
    auto device = boundDevice(call, store);
    if (!device)
        return reply(2, "device_not_found");
    const auto set = changes(call);
    if (!set)
        return reply(3, "parameter_error");
    json& kept = (*device)["DeviceSet"];
    if (!kept.is_object())
        kept = json::object();
    for (const auto& [key, value] : set->items())
        kept[key] = value;
    store.saveDevice(*device);
    return reply(1);
}

} // namespace

void addDeviceSetActions(ActionRegistry& registry) {
    registry.add(
        {"UpdateDeviceSet",
         {{"loginId", "deviceId", "setInfo", "brightScreen", "locationMode", "locationTime", "flowerNumber",
           "sosMsgswitch", "language", "timeZone"},
          {"loginId", "deviceId", "timeClose", "timeOpen", "language", "timeZone"},
          {"loginId", "deviceId", "weekAlarm1", "weekAlarm2", "weekAlarm3", "alarm1", "alarm2", "alarm3",
           "language", "timeZone"},
          {"loginId", "deviceId", "classDisable1", "classDisable2", "weekDisable", "language", "timeZone"}},
         true,
         &updateDeviceSet});
}

} // namespace simulator
