/*
 * Runs capability tests on a watch record, with empty identifiers read as the defaults. It also
 * holds one process-wide flag in an atomic, which setIsK4Watch mirrors into user settings.
 */
#include "screenkit/WatchCapabilities.h"

#include "platform/core/UserSettings.h"

#include <atomic>

namespace WatchCapabilities {
namespace {
std::atomic<bool> k4Watch{false};
}

const std::vector<std::string>& noSatelliteTags() {
    static const std::vector<std::string> tags{"K6_VORTELIK", "K5_VORTELIK", "K5_TP_VORTELIK", "K7_VORTELIK"};
    return tags;
}

bool firmwareContainsAny(const DeviceModel& watch, const std::vector<std::string>& tags) {
    const std::string firmware =
        watch.CurrentFirmware && !watch.CurrentFirmware->empty() ? *watch.CurrentFirmware : kDefaultFirmware;
    for (const std::string& tag : tags) {
        // Empty tags are skipped, because finding an empty string succeeds in any firmware.
        if (!tag.empty() && firmware.find(tag) != std::string::npos)
            return true;
    }
    return false;
}

bool computeIsK4Watch(const DeviceModel& watch) {
    return watch.DeviceType.value_or("") == "2" || firmwareContainsAny(watch, {"K4_VO"});
}

bool deviceModelFlag(const DeviceModel& watch, std::size_t position) {
    const std::string flags =
        watch.DeviceModelID && !watch.DeviceModelID->empty() ? *watch.DeviceModelID : kDefaultModelId;
    // Positions past the end count as off. For example, with the default string, position 0 is on
    // and position 3 is off.
    return position < flags.size() && flags[position] == '1';
}

bool isK4Watch() {
    return k4Watch.load();
}

void setIsK4Watch(bool k4) {
    k4Watch.store(k4);
    core::UserSettings::shared().set("deviceModelType", k4 ? 1 : 0);
}

void resetIsK4Watch() {
    k4Watch.store(false);
}

} // namespace WatchCapabilities
