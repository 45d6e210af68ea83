/*
 * Offers six lit durations, 5 to 60 seconds, in 40-point rows.
 */
#include "settings/LightTimeViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"

LightTimeViewController::LightTimeViewController(WatchArgument watch)
    : ListChooserViewController(40, std::move(watch)) {}

std::vector<ListChooserViewController::Choice> LightTimeViewController::choices() const {
    std::vector<Choice> rows;
    for (const char* seconds : {"5", "10", "15", "20", "30", "60"})
        rows.push_back({seconds + core::localized("second"), {{"lightTime", seconds}}});
    return rows;
}

void LightTimeViewController::seed(core::UserSettings& defaults, const DeviceSetModel& record) const {
    // An absent BrightScreen seeds lightTime as empty.
    defaults.set("lightTime", record.BrightScreen.value_or(""));
}
