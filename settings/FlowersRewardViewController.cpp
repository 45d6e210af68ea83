/*
 * Lists the choices of 0 to 5 reward flowers, each of which writes "Flower_Num", and seeds the
 * setting from the stored settings row.
 */
#include "settings/FlowersRewardViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"

FlowersRewardViewController::FlowersRewardViewController(WatchArgument watch)
    : ListChooserViewController(40, std::move(watch)) {}

std::vector<ListChooserViewController::Choice> FlowersRewardViewController::choices() const {
    std::vector<Choice> rows;
    for (const char* count : {"0", "1", "2", "3", "4", "5"})
        rows.push_back({count + core::localized("red_flowers_num"), {{"Flower_Num", count}}});
    return rows;
}

void FlowersRewardViewController::seed(core::UserSettings& defaults, const DeviceSetModel& record) const {
    const std::string stored = record.flowerNumber.value_or("");
    // An unset or empty stored count seeds "0", which is the first choice.
    defaults.set("Flower_Num", stored.empty() ? std::string("0") : stored);
}
