#pragma once

#include <string>

// What the health menu hands its detail screens for the run of the application: the readings of
// the watch's last report as the menu was opened, the sleep switch and periods with the value to
// send, and the four sleep times the sleep screen shows. All start empty. Main thread only.
struct HealthState {
    static constexpr const char* kDefaultSleepPeriods = "00:00-08:00|13:00-14:00";

    std::string healthStepCount;
    std::string healthSleepQuality;
    std::string healthHeartRate;
    std::string sleepPeriods;
    std::string sleepSwitch;
    std::string sleepCalculateValue;
    std::string sleepTime1;
    std::string sleepTime2;
    std::string sleepTime3;
    std::string sleepTime4;

    static HealthState& shared();
};
