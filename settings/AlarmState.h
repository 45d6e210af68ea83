#pragma once

#include "settings/AlarmValues.h"
#include "store/DeviceSetModel.h"

#include <array>
#include <optional>
#include <string>

// The alarms being edited, shared by the alarm list and the alarm editor for the whole run. They
// belong to one watch (by bind number): the alarm list of another watch, as it appears, drops the
// previous watch's and takes its own from its record, so that no alarm is shown or sent for another
// watch. Main thread only.
class AlarmState {
public:
    struct Alarm {
        std::optional<std::string> pendingTime;   // set by the editor's confirm and by the save
        std::optional<std::string> pendingDigits; // taken from the record once, then the editor's
        std::string editorDayText;                // the days confirmed in the editor, as shown
        bool edited = false;                      // the editor confirmed this alarm
    };

    // What a row of the list shows, which is what the save sends.
    struct Row {
        std::string time;
        std::string days;
        bool on = false;
    };

    static AlarmState& shared();

    // Makes the state the watch's (by bind number), dropping another watch's pending values.
    void belongTo(const std::optional<std::string>& bindNumber);
    bool ownedBy(const std::optional<std::string>& bindNumber) const { return owner_ == bindNumber; }

    Alarm& alarm(int index) { return alarms_.at(static_cast<std::size_t>(index)); }
    // The alarm the editor edits, 0 to 2.
    int editIndex() const { return editIndex_; }
    void setEditIndex(int index) {
        editIndex_ = index >= 0 && index < AlarmValues::kAlarms ? index : AlarmValues::kAlarms - 1;
    }

    // The record's weekday value and time of the alarm (0 to 2).
    static const std::optional<std::string>& recordWeek(const DeviceSetModel& record, int index);
    static const std::optional<std::string>& recordTime(const DeviceSetModel& record, int index);

    // Takes the alarm's digits from the record unless they were taken or edited, and answers what
    // its row shows.
    Row row(int index, const DeviceSetModel& record);
    // The time the save sends for the alarm: the pending one, else the row's.
    std::string timeToSend(int index, const DeviceSetModel& record);

    // Back to the start of a run.
    void reset();

private:
    std::array<Alarm, AlarmValues::kAlarms> alarms_{};
    int editIndex_ = 0;
    std::optional<std::string> owner_;
};
