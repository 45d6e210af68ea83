/*
 * Works out the settings screen's rows with functions that hold no state. capabilities derives
 * feature flags from a watch record and the K4 flag, and layout turns those flags into four
 * sections of rows. One table links remote commands to their confirmation keys and alert tags, and
 * a second maps switch tags to working-copy keys.
 */
#include "settings/WatchSetRows.h"

#include "screenkit/WatchCapabilities.h"

namespace WatchSetRows {
namespace {

using Kind = WatchSetRow::Kind;
using Command = ServiceActions::DeviceCommand;

// The firmware of watches without a motion sensor.
const std::vector<std::string>& noMotionSensorTags() {
    // The list is built once on first use and shared by every later call.
    static const std::vector<std::string> tags{"K6_VORTELIK", "K5_VORTELIK", "K5_TP_VORTELIK", "K7_VORTELIK",
                                               "QMR_T6_E2_VORTELIK"};
    return tags;
}

WatchSetRow toggle(const char* key, int tag) {
    return {Kind::Switch, key, tag};
}
WatchSetRow command(const char* key, Command which) {
    // Command rows carry switch tag 0, meaning they have no switch.
    return {Kind::Command, key, 0, which};
}

struct CommandText {
    Command command;
    const char* confirmation;
    int alertTag;
};
// All three command lookups below scan this table in order. Keeping alert tags and commands unique
// here keeps those lookups one-to-one.
constexpr CommandText kCommands[] = {
    {Command::Monitor, "sure_remote_monitoring", 0},
    {Command::PowerOff, "sure_remote_shutdown", 1},
    {Command::DeviceReset, "sure_remote_restart", 2},
    {Command::DeviceRecovery, "sure_remote_restore", 3},
};

} // namespace

WatchSetCapabilities capabilities(const DeviceModel& watch, bool k4) {
    WatchSetCapabilities found;
    found.k4 = k4;
    // Only the exact text "2" counts; a missing type counts as "".
    found.deviceType2 = watch.DeviceType.value_or("") == "2";
    const std::string model =
        watch.DeviceModelID.value_or("").empty() ? WatchCapabilities::kDefaultModelId : *watch.DeviceModelID;
    // The flag read is the one at the model string's last index, for example 7 for an
    // eight-character string.
    found.tuoluo = WatchCapabilities::deviceModelFlag(watch, model.size() - 1);
    found.gsensor =
        !(WatchCapabilities::firmwareContainsAny(watch, noMotionSensorTags()) || found.deviceType2);
    found.flower = !WatchCapabilities::firmwareContainsAny(watch, {"K5_LED_VORTELIK"});
    return found;
}

std::vector<std::vector<WatchSetRow>> layout(const WatchSetCapabilities& is) {
    // The four sections start empty and are filled in display order.
    std::vector<std::vector<WatchSetRow>> sections(kSections);

    auto& talk = sections[0];
    talk.push_back(toggle("automatic_answer", 1));
    talk.push_back(toggle("report_call_location", 2));
    if (is.gsensor)
        talk.push_back(toggle("somatosensory_answer", 3));
    talk.push_back(toggle("reserved_power", 4));
    // The SOS switch takes tag 9, the last switch tag, even though it is listed fifth.
    talk.push_back(toggle("Watch_set_sos", 9));

    auto& remote = sections[1];
    // The two two-switch rows use tags 5 and 6. The class-times row is added only for non-K4
    // watches.
    const WatchSetRow classTimes{Kind::ClassTimes, "class_disabled", 5};
    const WatchSetRow powerSchedule{Kind::PowerSchedule, "timing_starting", 6};
    if (!is.k4)
        remote.push_back(classTimes);
    remote.push_back(powerSchedule);
    remote.push_back(toggle("refused_stranger", 7));
    // The watch-off alarm needs a non-K4 watch with the gyro flag. Its title switches to the _k4
    // text for DeviceType "2".
    if (!is.k4 && is.tuoluo)
        remote.push_back(toggle(is.deviceType2 ? "watch_off_alarm_k4" : "watch_off_alarm", 8));
    remote.push_back(command("remote_monitoring", Command::Monitor));
    remote.push_back(command("remote_shutdown", Command::PowerOff));

    auto& display = sections[2];
    if (!is.k4)
        display.push_back({Kind::LightTime, "bright_time"});
    display.push_back({Kind::Sound, "sound_vibrate"});

    auto& more = sections[3];
    more.push_back({Kind::Alarms, "clock_setting"});
    if (is.flower && !is.k4)
        more.push_back({Kind::Flowers, "red_flowers_reward"});
    more.push_back({Kind::Mode, "operating_mode"});
    more.push_back(command("remote_restart", Command::DeviceReset));
    more.push_back(command("remote_restore", Command::DeviceRecovery));
    return sections;
}

const char* confirmationKey(Command which) {
    for (const CommandText& text : kCommands) {
        if (text.command == which)
            return text.confirmation;
    }
    // A command not in the table yields "", alertTag yields -1 and commandForAlertTag yields
    // false, leaving its output untouched.
    return "";
}

int alertTag(Command which) {
    for (const CommandText& text : kCommands) {
        if (text.command == which)
            return text.alertTag;
    }
    return -1;
}

bool commandForAlertTag(int tag, Command& which) {
    for (const CommandText& text : kCommands) {
        if (text.alertTag == tag) {
            which = text.command;
            return true;
        }
    }
    return false;
}

const char* switchKey(int tag) {
    // Slot 0 is empty so that a tag indexes the array directly; for example, tag 4 gives
    // "ExtendEmergencyPower".
    static constexpr const char* kKeys[] = {nullptr,
                                            "AutoAnswer",
                                            "ReportCallsPosition",
                                            "BodyFeelingAnswer",
                                            "ExtendEmergencyPower",
                                            "ClassDisable",
                                            "TimeSwitchMachine",
                                            "RefusedStrangerCalls",
                                            "WatchOffAlarm",
                                            "SosMsgswitch"};
    // Tag 0, negative tags and tags above kSwitchTags all give nullptr.
    return tag >= 1 && tag <= kSwitchTags ? kKeys[tag] : nullptr;
}

} // namespace WatchSetRows
