#pragma once

#include "store/ContactModel.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"
#include "store/LocationModel.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The store rows of one "GetDeviceList" entry, values as received and absent keys as no value.
// Kept apart from the import so that screens refetching one part of a watch build the same rows.

// The profile row of an entry.
DeviceModel watchRecord(const nlohmann::json& entry);

// The settings row of an entry's "DeviceSet": "SetInfo" split at "-" into its twelve switches
// (last first), the two class periods each into a start and an end.
DeviceSetModel settingsRecord(const std::optional<std::string>& bindNumber, const nlohmann::json& set);

// One phone-book row of an entry's "ContactArr".
ContactModel contactRecord(const std::optional<std::string>& bindNumber, const nlohmann::json& item);

// The last-state row of an entry's "DeviceState".
LocationModel stateRecord(const std::optional<std::string>& deviceId, const nlohmann::json& state);
