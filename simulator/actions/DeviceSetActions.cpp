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
#include <vector>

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

bool isTime(std::string_view text) {
    return minutesOfDay(text).has_value();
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
    return text.size() == 11 && text[5] == '-' && isTime(text.substr(0, 5)) && isTime(text.substr(6));
}

// The request carries the inverse of the SOS switch; the service reports the state.
std::string sosState(const std::string& sent) {
    return sent == "0" ? "1" : "0";
}

// One value of a form and the "DeviceSet" key the service keeps it under.
struct Value {
    const char* parameter;
    const char* key;
    bool (*valid)(std::string_view);
    std::string (*kept)(const std::string&) = nullptr; // how the service keeps it; as sent when none
};

// The forms, each told by its first value.
const std::vector<std::vector<Value>>& forms() {
    static const std::vector<std::vector<Value>> all{
        {{"setInfo", "SetInfo", &isSetInfo},
         {"brightScreen", "BrightScreen", &isNumber},
         {"locationMode", "LocationMode", &isNumber},
         {"locationTime", "LocationTime", &isNumber},
         {"flowerNumber", "FlowerNumber", &isNumber},
         {"sosMsgswitch", "SosMsgswitch", &isFlag, &sosState}},
        {{"timeClose", "TimerClose", &isTime}, {"timeOpen", "TimerOpen", &isTime}},
        {{"weekAlarm1", "WeekAlarm1", &isWeekAlarm},
         {"weekAlarm2", "WeekAlarm2", &isWeekAlarm},
         {"weekAlarm3", "WeekAlarm3", &isWeekAlarm},
         {"alarm1", "Alarm1", &isTime},
         {"alarm2", "Alarm2", &isTime},
         {"alarm3", "Alarm3", &isTime}},
        {{"classDisable1", "ClassDisabled1", &isPeriod},
         {"classDisable2", "ClassDisabled2", &isPeriod},
         {"weekDisable", "WeekDisabled", &allDigits}},
    };
    return all;
}

// The values of the request's form, as the service keeps them in the watch's "DeviceSet"; none when
// a value is malformed. A value sent empty where the form allows none (a watch whose stored value was
// never set sends it so) leaves the kept value as it is, so that the rest of the save still counts.
std::optional<json> changes(const ServiceCall& call) {
    json set = json::object();
    for (const std::vector<Value>& form : forms()) {
        if (!call.has(form.front().parameter))
            continue;
        for (const Value& value : form) {
            const std::string& sent = call.value(value.parameter);
            if (value.valid(sent))
                set[value.key] = value.kept ? value.kept(sent) : sent;
            else if (!sent.empty())
                return std::nullopt;
        }
        break;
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
