/*
 * Lists the four working modes the watch can report its position in. Each mode writes
 * "Dingwei_Mode" and "Dingwei_Time" into the chooser's working copies, which are seeded from the
 * stored record.
 */
#include "settings/OperateModeViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"

OperateModeViewController::OperateModeViewController(WatchArgument watch)
    : ListChooserViewController(50, std::move(watch)) {}

std::vector<ListChooserViewController::Choice> OperateModeViewController::choices() const {
    const auto mode = [](const char* key, const char* dingweiMode, const char* dingweiTime) {
        return Choice{core::localized(key), {{"Dingwei_Mode", dingweiMode}, {"Dingwei_Time", dingweiTime}}};
    };
    // The intelligent mode sends mode "0" with time "0". The other three send mode "1" with time
    // "3", "10" or "60".
    return {mode("operating_mode_intelligent", "0", "0"), mode("operating_mode_follow", "1", "3"),
            mode("operating_mode_normal", "1", "10"), mode("operating_mode_savepower", "1", "60")};
}

// A missing stored value becomes an empty working copy, which matches none of the choices.
void OperateModeViewController::seed(core::UserSettings& defaults, const DeviceSetModel& record) const {
    defaults.set("Dingwei_Mode", record.locationMode.value_or(""));
    defaults.set("Dingwei_Time", record.locationTime.value_or(""));
}
