#pragma once

#include "service/ServiceActions.h"
#include "store/DeviceModel.h"

#include <string>
#include <vector>

// What the watch settings screen shows, row by row, for a watch's capabilities: four sections of
// switches, sub-screen entries and remote commands.
struct WatchSetRow {
    enum class Kind {
        Switch,        // an on/off setting: a one-switch cell
        ClassTimes,    // switch ClassDisable and the button to the class-time screen
        PowerSchedule, // switch TimeSwitchMachine and the button to the power schedule
        LightTime,
        Sound,
        Alarms,
        Flowers,
        Mode,
        Command,
    };

    Kind kind;
    std::string titleKey;
    int switchTag = 0; // the switch's tag, which names its working copy; 0 for none
    ServiceActions::DeviceCommand command = ServiceActions::DeviceCommand::Monitor;

    bool operator==(const WatchSetRow&) const = default;
};

struct WatchSetCapabilities {
    bool k4 = false;          // isK4Watch
    bool tuoluo = false;      // gyro sensor: the watch-off alarm row
    bool gsensor = false;     // motion sensor: the gesture-answer row
    bool flower = false;      // reward flowers
    bool deviceType2 = false; // DeviceType "2": the _k4 texts
};

namespace WatchSetRows {

inline constexpr int kSections = 4;
// The switches' tags run from 1 to this.
inline constexpr int kSwitchTags = 9;
// Button tags of the two-switch rows.
inline constexpr int kClassTimesButtonTag = 10;
inline constexpr int kPowerScheduleButtonTag = 11;

// The capabilities of a watch record (an empty firmware counting as "00000000", an empty model
// string as "10000000"), with the process-wide K4 flag.
WatchSetCapabilities capabilities(const DeviceModel& watch, bool k4);

// The rows of the four sections. A K4 watch gets the K4 rows whatever its gyro flag.
std::vector<std::vector<WatchSetRow>> layout(const WatchSetCapabilities& capabilities);

// The confirmation's message key and the alert tag of a command.
const char* confirmationKey(ServiceActions::DeviceCommand command);
int alertTag(ServiceActions::DeviceCommand command);
// The command of an alert tag (0 to 3), if any.
bool commandForAlertTag(int tag, ServiceActions::DeviceCommand& command);
// The working-copy key of a switch tag (1 to kSwitchTags), or none.
const char* switchKey(int tag);

} // namespace WatchSetRows
