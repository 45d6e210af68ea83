#pragma once

#include <string>

// The texts the health screens work out from the watch's readings. Pure functions.
namespace HealthReadings {

// "Health" is the sleep-quality digit, a separator and the heart rate; empty counts as "0:0".
struct Health {
    std::string sleepQuality;
    std::string heartRate;
};
Health splitHealth(const std::string& health);

// A device_set switch ("1"/"0"); empty, or holding "null", counts as "0".
std::string switchState(const std::string& stored);

// The sleep value: the switch, "|", the periods. Empty or holding "null": off with the default periods.
struct Sleep {
    std::string sleepSwitch;
    std::string periods;
};
Sleep splitSleep(const std::string& sleepCalculate);

// The step screen's values: the steps with their unit, the calories (one decimal) and the
// distance (three decimals), each followed by its unit.
struct StepTexts {
    std::string steps;
    std::string calories;
    std::string distance;
};
StepTexts stepTexts(const std::string& stepCount, const std::string& stepUnit, const std::string& calorieUnit,
                    const std::string& distanceUnit);

// The localisation key of a sleep-quality digit: 2 and 3 have their own, anything else the first.
std::string sleepQualityKey(const std::string& quality);

} // namespace HealthReadings
