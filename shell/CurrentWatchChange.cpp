/*
 * Asks the store's isSelect for watches under the binnumber setting and returns the first, or
 * nothing when it finds none.
 */
#include "shell/CurrentWatchChange.h"

#include "platform/core/UserSettings.h"
#include "store/DataManager.h"

std::optional<DeviceModel> CurrentWatchChange::currentWatch() {
    const std::vector<DeviceModel> watches =
        DataManager::shareInstance().isSelect(core::UserSettings::shared().string("binnumber"));
    // No match gives nullopt, so observe skips calling the view for that post.
    if (watches.empty())
        return std::nullopt;
    return watches.front();
}
