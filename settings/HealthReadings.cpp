/*
 * Parses the stored health strings by fixed character positions and derives the step texts from
 * the step count, working on strings alone.
 */
#include "settings/HealthReadings.h"

#include "platform/core/Text.h"
#include "settings/HealthState.h"

#include <cstdio>

namespace HealthReadings {
namespace {

std::string fixed(const char* format, double value) {
    char text[64];
    // snprintf cuts off any output longer than 63 characters.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

Health splitHealth(const std::string& health) {
    const std::string value = health.empty() ? "0:0" : health;
    // Position 0 is the quality, position 1 is skipped as the separator, and the rest is the heart
    // rate; "0:0" gives "0" and "0".
    return {value.substr(0, 1), value.size() >= 3 ? value.substr(2) : std::string()};
}

std::string switchState(const std::string& stored) {
    return stored.empty() || stored.find("null") != std::string::npos ? "0" : stored;
}

Sleep splitSleep(const std::string& sleepCalculate) {
    if (sleepCalculate.empty() || sleepCalculate.find("null") != std::string::npos)
        return {"0", HealthState::kDefaultSleepPeriods};
    // "1|" gives switch "1" with empty periods, because nothing follows position 1.
    return {sleepCalculate.substr(0, 1),
            sleepCalculate.size() > 2 ? sleepCalculate.substr(2) : std::string()};
}

StepTexts stepTexts(const std::string& stepCount, const std::string& stepUnit, const std::string& calorieUnit,
                    const std::string& distanceUnit) {
    const std::string steps = stepCount.empty() ? "0" : stepCount;
    const double count = core::leadingDouble(steps);
    // For example, 1000 steps give 1000 × 0.088 × 0.5 = 44.0 calories and 1000 × 0.0011 × 0.5 =
    // 0.550 distance.
    const double calories = count * 0.088 * 0.5;
    const double distance = count * 0.0011 * 0.5;
    return {steps + stepUnit, fixed("%0.1f", calories) + calorieUnit,
            fixed("%0.3f", distance) + distanceUnit};
}

std::string sleepQualityKey(const std::string& quality) {
    // An empty quality is read as "1", which gives sleep_jieguo1.
    const long long digit = core::leadingInteger(quality.empty() ? "1" : quality);
    return digit == 2 ? "sleep_jieguo2" : digit == 3 ? "sleep_jieguo3" : "sleep_jieguo1";
}

} // namespace HealthReadings
