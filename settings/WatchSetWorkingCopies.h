#pragma once

#include "store/DeviceSetModel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace core {
class UserSettings;
}
class DataManager;

// The pending values of the watch settings screen and its choosers, kept as texts in the user
// settings (global, not per watch: the screens seed them from the current watch before showing
// them). Nothing reaches the store before the service has accepted a save.
namespace WatchSetWorkingCopies {

using Column = std::optional<std::string> DeviceSetModel::*;

struct Copy {
    const char* key;        // the user-settings key
    const char* columnName; // the device_set column
    Column column;
};

// The seventeen copies with their stored columns, in the order a successful save writes them.
const std::vector<Copy>& copies();
// The twelve keys of SetInfo, index 0 to 11.
const std::array<const char*, 12>& setInfoKeys();

// The twelve flags "1"/"0" joined by "-". A copy that is missing or reads as the integer 0 is "0".
std::string setInfo(const core::UserSettings& defaults);
// The inverse of the SOS switch that the service reads: "0" on, "1" off.
std::string sosMsgswitchType(const std::string& sosMsgswitch);

// The settings screen's load: every copy from the record ("Dingwei_Mode" and "Dingwei_Time" "0"
// when empty, "SosMsgswitch" "0" when empty, with "SosMsgswitch_type").
void seedAll(core::UserSettings& defaults, const DeviceSetModel& record);
// Each appearance: the keys of the settings screen's switches (WatchSetRows::switchKey) from the
// record; an empty SosMsgswitch becomes "0" in the copies and in the record in memory.
void seedSwitches(core::UserSettings& defaults, DeviceSetModel& record);
// The four sound and vibration copies, as the sound screen seeds them.
void seedSound(core::UserSettings& defaults, const DeviceSetModel& record);

// At least one copy differs from its column, both read as integers ("01" equals "1", empty 0).
bool differs(const core::UserSettings& defaults, const DeviceSetModel& record);

// What a save sends and, once accepted, stores: the texts of the seventeen copies taken together.
struct Snapshot {
    std::string setInfo;
    std::vector<std::pair<const char*, std::optional<std::string>>> columns; // in copies() order
    std::string sosMsgswitchType;
};
Snapshot snapshot(const core::UserSettings& defaults);
// Writes the snapshot's columns into the watch's device_set row.
void store(DataManager& manager, const Snapshot& snapshot, const std::optional<std::string>& bindNumber);

} // namespace WatchSetWorkingCopies
