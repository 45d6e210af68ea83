/*
 * Changes one health-monitoring setting of a bound watch under its "DeviceSet": the step counter,
 * the sleep monitor with its two periods, or the heart rate monitor. kSwitches pairs each request
 * parameter with its stored key and its check, and updateHealth applies the first of them that the
 * call carries.
 */
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <optional>
#include <string>

namespace simulator {
namespace {

using nlohmann::json;

bool isSwitch(const std::string& value) {
    return value == "0" || value == "1";
}

// The switch, "|", then "HH:mm-HH:mm|HH:mm-HH:mm": 25 characters.
bool isSleepValue(const std::string& value) {
    // Example: "1|22:00-07:00|12:00-14:00" is the switch, "|" and two 11-character periods joined
    // by "|", 25 characters in all.
    if (value.size() != 25 || !isSwitch(value.substr(0, 1)) || value[1] != '|')
        return false;
    const std::string_view periods = std::string_view(value).substr(2);
    return minutesOfDay(periods.substr(0, 5)) && periods[5] == '-' && minutesOfDay(periods.substr(6, 5)) &&
           periods[11] == '|' && minutesOfDay(periods.substr(12, 5)) && periods[17] == '-' &&
           minutesOfDay(periods.substr(18, 5));
}

struct HealthSwitch {
    const char* parameter;
    const char* setting;
    bool (*valid)(const std::string&);
};

constexpr HealthSwitch kSwitches[] = {
    {"stepCalculate", "StepCalculate", &isSwitch},
    {"sleepCalculate", "SleepCalculate", &isSleepValue},
    {"hrCalculate", "HrCalculate", &isSwitch},
};

// One monitoring switch of the watch; the other settings stay as they are.
json updateHealth(const ServiceCall& call, SimulatorStore& store) {
    auto watch = boundDevice(call, store);
    if (!watch)
        return reply(2, "device_not_found");
    // Only one setting is saved per call, in kSwitches order; a call with none of the three
    // parameters ends in "edit_fail".
    for (const HealthSwitch& health : kSwitches) {
        if (!call.has(health.parameter))
            continue;
        const std::string& value = call.value(health.parameter);
        if (!health.valid(value))
            return reply(3, "edit_fail");
        // A DeviceSet that is missing or not an object is replaced by an empty object, so the
        // other stored settings are kept only when it is an object.
        json settings = watch->value("DeviceSet", json::object());
        if (!settings.is_object())
            settings = json::object();
        settings[health.setting] = value;
        (*watch)["DeviceSet"] = std::move(settings);
        store.saveDevice(*watch);
        return reply(1, "edit_suc");
    }
    return reply(3, "edit_fail");
}

} // namespace

void addHealthActions(ActionRegistry& registry) {
    registry.add({"UpdateDeviceSet",
                  {{"loginId", "deviceId", "stepCalculate"},
                   {"loginId", "deviceId", "sleepCalculate"},
                   {"loginId", "deviceId", "hrCalculate"}},
                  true,
                  &updateHealth});
}

} // namespace simulator
