/*
 * Moves the screen's pending settings between the user settings and a device_set record: seeding
 * the copies from a record, comparing them with it, and taking and storing the snapshot a save
 * sends. The copies() table drives seedAll, differs, snapshot and store, so its order is the order
 * in which store writes the columns. Twelve of its keys also form SetInfo, whose flag order comes
 * from setInfoKeys and not from copies(). setSos keeps SosMsgswitch_type the inverse of
 * SosMsgswitch each time the switch is seeded.
 */
#include "settings/WatchSetWorkingCopies.h"

#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "settings/WatchSetRows.h"
#include "store/DataManager.h"

namespace WatchSetWorkingCopies {
namespace {

std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// Any nonzero leading integer becomes "1", so "2" gives "1", and "0", empty or missing give "0".
std::string flag(const core::UserSettings& defaults, const char* key) {
    return core::leadingInteger(defaults.string(key).value_or("")) != 0 ? "1" : "0";
}

// Compares the text, not the pointer. snapshot uses this to decide which columns get the
// normalized flag.
bool isSetInfoKey(const char* key) {
    for (const char* candidate : setInfoKeys()) {
        if (std::string_view(candidate) == key)
            return true;
    }
    return false;
}

// Writes both keys together so that the type never lags behind the switch.
void setSos(core::UserSettings& defaults, const std::string& value) {
    defaults.set("SosMsgswitch", value);
    defaults.set("SosMsgswitch_type", sosMsgswitchType(value));
}

} // namespace

// Built once. A key can differ from its column, as "lightTime" does from BrightScreen.
const std::vector<Copy>& copies() {
    static const std::vector<Copy> all{
        {"AutoAnswer", "AutoAnswer", &DeviceSetModel::AutoAnswer},
        {"ReportCallsPosition", "ReportCallsPosition", &DeviceSetModel::ReportCallsPosition},
        {"BodyFeelingAnswer", "BodyFeelingAnswer", &DeviceSetModel::BodyFeelingAnswer},
        {"ExtendEmergencyPower", "ExtendEmergencyPower", &DeviceSetModel::ExtendEmergencyPower},
        {"ClassDisable", "ClassDisable", &DeviceSetModel::ClassDisable},
        {"TimeSwitchMachine", "TimeSwitchMachine", &DeviceSetModel::TimeSwitchMachine},
        {"RefusedStrangerCalls", "RefusedStrangerCalls", &DeviceSetModel::RefusedStrangerCalls},
        {"watchCallSound", "WatchCallVoice", &DeviceSetModel::WatchCallVoice},
        {"watchCallVib", "WatchCallVibrate", &DeviceSetModel::WatchCallVibrate},
        {"WatchOffAlarm", "WatchOffAlarm", &DeviceSetModel::WatchOffAlarm},
        {"watchInmatSound", "WatchInformationSound", &DeviceSetModel::WatchInformationSound},
        {"watchInmatVib", "WatchInformationShock", &DeviceSetModel::WatchInformationShock},
        {"lightTime", "BrightScreen", &DeviceSetModel::BrightScreen},
        {"Dingwei_Mode", "locationMode", &DeviceSetModel::locationMode},
        {"Dingwei_Time", "locationTime", &DeviceSetModel::locationTime},
        {"Flower_Num", "flowerNumber", &DeviceSetModel::flowerNumber},
        {"SosMsgswitch", "SosMsgswitch", &DeviceSetModel::SosMsgswitch},
    };
    return all;
}

// The first twelve copies in reverse order, so index 0 is "watchInmatVib" and index 11 is
// "AutoAnswer".
const std::array<const char*, 12>& setInfoKeys() {
    static const std::array<const char*, 12> keys{
        "watchInmatVib",        "watchInmatSound",      "watchCallVib",        "watchCallSound",
        "WatchOffAlarm",        "RefusedStrangerCalls", "TimeSwitchMachine",   "ClassDisable",
        "ExtendEmergencyPower", "BodyFeelingAnswer",    "ReportCallsPosition", "AutoAnswer"};
    return keys;
}

// For example, with only AutoAnswer "1", this gives "0-0-0-0-0-0-0-0-0-0-0-1": twelve flags and
// eleven dashes.
std::string setInfo(const core::UserSettings& defaults) {
    std::vector<std::string> flags;
    for (const char* key : setInfoKeys())
        flags.push_back(flag(defaults, key));
    return core::join(flags, "-");
}

// Only "0" gives "1"; "1", empty or any other text gives "0".
std::string sosMsgswitchType(const std::string& sosMsgswitch) {
    return sosMsgswitch == "0" ? "1" : "0";
}

void seedAll(core::UserSettings& defaults, const DeviceSetModel& record) {
    for (const Copy& copy : copies()) {
        const std::optional<std::string>& stored = record.*copy.column;
        const std::string_view key = copy.key;
        // An empty text here, whether the column is null or "", is seeded as "0".
        if ((key == "Dingwei_Mode" || key == "Dingwei_Time" || key == "SosMsgswitch") && text(stored).empty())
            defaults.set(copy.key, "0");
        else
            defaults.set(copy.key, stored);
    }
    // Reads back the switch that was just seeded, so the type matches what the copies now hold.
    setSos(defaults, defaults.string("SosMsgswitch").value_or("0"));
}

void seedSwitches(core::UserSettings& defaults, DeviceSetModel& record) {
    // Changes the record in memory so that a later differs compares the "0" copy against "0" and
    // not against empty.
    if (text(record.SosMsgswitch).empty())
        record.SosMsgswitch = "0";
    for (int tag = 1; tag <= WatchSetRows::kSwitchTags; ++tag) {
        const std::string_view key = WatchSetRows::switchKey(tag);
        // A switch key that matches no copy sets nothing.
        for (const Copy& copy : copies()) {
            if (std::string_view(copy.key) == key)
                defaults.set(copy.key, record.*copy.column);
        }
    }
    setSos(defaults, text(record.SosMsgswitch));
}

// Sets only these four keys and leaves every other copy as it was.
void seedSound(core::UserSettings& defaults, const DeviceSetModel& record) {
    defaults.set("watchCallSound", record.WatchCallVoice);
    defaults.set("watchCallVib", record.WatchCallVibrate);
    defaults.set("watchInmatSound", record.WatchInformationSound);
    defaults.set("watchInmatVib", record.WatchInformationShock);
}

bool differs(const core::UserSettings& defaults, const DeviceSetModel& record) {
    // Stops at the first copy whose integer differs; "01" against "1", or empty against "0",
    // counts as equal.
    for (const Copy& copy : copies()) {
        if (core::leadingInteger(defaults.string(copy.key).value_or("")) !=
            core::leadingInteger(text(record.*copy.column)))
            return true;
    }
    return false;
}

Snapshot snapshot(const core::UserSettings& defaults) {
    Snapshot taken;
    taken.setInfo = setInfo(defaults);
    for (const Copy& copy : copies()) {
        // The twelve flags are stored as they were sent in SetInfo.
        taken.columns.emplace_back(copy.columnName, isSetInfoKey(copy.key)
                                                        ? std::optional<std::string>(flag(defaults, copy.key))
                                                        : defaults.string(copy.key));
    }
    taken.sosMsgswitchType = sosMsgswitchType(defaults.string("SosMsgswitch").value_or("0"));
    return taken;
}

void store(DataManager& manager, const Snapshot& snapshot, const std::optional<std::string>& bindNumber) {
    // One update per column, in copies() order, on the row chosen by bindNumber.
    for (const auto& [column, value] : snapshot.columns)
        manager.updataSQLAndTypeAndValueAndBindle("device_set", column, value, bindNumber);
}

} // namespace WatchSetWorkingCopies
