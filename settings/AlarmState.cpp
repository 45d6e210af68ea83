/*
 * One shared AlarmState keeps unsent edits for one watch's alarms. It merges them with the device
 * record both for display and for sending, and clears them when another watch takes over.
 */
#include "settings/AlarmState.h"

#include "platform/core/Localization.h"

AlarmState& AlarmState::shared() {
    // Created on first use and kept for the rest of the process.
    static AlarmState state;
    return state;
}

void AlarmState::reset() {
    alarms_ = {};
    editIndex_ = 0;
    owner_.reset();
}

void AlarmState::belongTo(const std::optional<std::string>& bindNumber) {
    // The same bind number, absent included, keeps the pending edits; any other one discards them.
    if (owner_ == bindNumber)
        return;
    reset();
    owner_ = bindNumber;
}

const std::optional<std::string>& AlarmState::recordWeek(const DeviceSetModel& record, int index) {
    // Index 0 and 1 pick the first two alarms; any other index picks the third.
    return index == 0 ? record.weekAlarm1 : index == 1 ? record.weekAlarm2 : record.weekAlarm3;
}

const std::optional<std::string>& AlarmState::recordTime(const DeviceSetModel& record, int index) {
    return index == 0 ? record.alarm1 : index == 1 ? record.alarm2 : record.alarm3;
}

AlarmState::Row AlarmState::row(int index, const DeviceSetModel& record) {
    Alarm& pending = alarm(index);
    const AlarmValues::WeekAlarm stored = AlarmValues::readWeekAlarm(recordWeek(record, index));
    if (!pending.pendingDigits)
        pending.pendingDigits = stored.digits;
    Row shown;
    shown.time = pending.pendingTime ? AlarmValues::timeOrDefault(pending.pendingTime)
                                     : AlarmValues::timeOrDefault(recordTime(record, index));
    if (pending.edited)
        shown.days = pending.editorDayText;
    else if (AlarmValues::isPlaceholder(recordWeek(record, index)) && *pending.pendingDigits == stored.digits)
        shown.days = core::localized("custom");
    else
        shown.days = AlarmValues::storedDaysText(*pending.pendingDigits);
    shown.on = stored.on;
    return shown;
}

std::string AlarmState::timeToSend(int index, const DeviceSetModel& record) {
    Alarm& pending = alarm(index);
    // The resolved time is written back, so rows shown after a send show the time that was sent.
    pending.pendingTime = pending.pendingTime ? AlarmValues::timeOrDefault(pending.pendingTime)
                                              : AlarmValues::timeOrDefault(recordTime(record, index));
    return *pending.pendingTime;
}
