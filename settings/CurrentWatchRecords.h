#pragma once

#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <optional>
#include <string>

// The stored rows of the current watch (the setting "binnumber"), read afresh each time a settings
// screen shows or sends, so that it never works on a watch the user has left. Main thread.
struct CurrentWatchRecords {
    std::optional<std::string> bindNumber;
    std::optional<DeviceSetModel> settings;
    std::optional<DeviceModel> watch;

    static CurrentWatchRecords read();
    // The settings row alone; one of empty fields when the store holds none.
    static DeviceSetModel settingsOrEmpty();
};
