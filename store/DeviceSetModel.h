/*
 * Carries the settings of one watch between the store and its callers: addDeviceSetTable writes a
 * whole DeviceSetModel as one device_set row, and isSelectDeviceSetTable answers one per row
 * matching the watch's bind number.
 */
#pragma once

#include <optional>
#include <string>

// One row of the table device_set: the settings of one bound watch. One field per column, named and ordered
// like the columns; an absent field is an SQL NULL.
struct DeviceSetModel {
    // The watch the row belongs to; reads, deletes and the Bindle column updates go by it, and a
    // row with NULL here is matched by none of them, since NULL equals no key.
    std::optional<std::string> BindNumber{};
    // Like every setting, kept as text: a number or switch state is compared as its string, so "1"
    // and "01" differ.
    std::optional<std::string> VersionNumber{};
    std::optional<std::string> AutoAnswer{};
    std::optional<std::string> ReportCallsPosition{};
    std::optional<std::string> BodyFeelingAnswer{};
    std::optional<std::string> ExtendEmergencyPower{};
    std::optional<std::string> ClassDisable{};
    std::optional<std::string> TimeSwitchMachine{};
    std::optional<std::string> RefusedStrangerCalls{};
    std::optional<std::string> WatchOffAlarm{};
    std::optional<std::string> WatchCallVoice{};
    std::optional<std::string> WatchCallVibrate{};
    std::optional<std::string> WatchInformationSound{};
    std::optional<std::string> WatchInformationShock{};
    std::optional<std::string> ClassDisabled1{};
    std::optional<std::string> ClassDisabled2{};
    std::optional<std::string> ClassDisabled3{};
    std::optional<std::string> ClassDisabled4{};
    std::optional<std::string> WeekDisabled{};
    std::optional<std::string> TimerOpen{};
    std::optional<std::string> TimerClose{};
    std::optional<std::string> BrightScreen{};
    std::optional<std::string> weekAlarm1{};
    std::optional<std::string> weekAlarm2{};
    std::optional<std::string> weekAlarm3{};
    std::optional<std::string> alarm1{};
    std::optional<std::string> alarm2{};
    std::optional<std::string> alarm3{};
    std::optional<std::string> locationMode{};
    std::optional<std::string> locationTime{};
    std::optional<std::string> flowerNumber{};
    std::optional<std::string> StepCalculate{};
    std::optional<std::string> SleepCalculate{};
    std::optional<std::string> HrCalculate{};
    std::optional<std::string> SosMsgswitch{};
    std::optional<std::string> TimeZone{};
    std::optional<std::string> Language{};

    // Memberwise, in declaration order; an absent field and an empty string compare unequal.
    bool operator==(const DeviceSetModel&) const = default;
};
