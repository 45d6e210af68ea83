#pragma once

#include "store/ContactModel.h"

#include <optional>
#include <string>

class DataManager;

// The phone-book row of another parent's request to follow a watch, which only the phone keeps
// until the watch's administrator answers it: one id for every watch, filed in the requested
// watch's phone book (the current watch's when the requested one is not stored). Main thread or the
// home poll's; the store is synchronous.
class PendingAssociationRow {
public:
    static constexpr const char* kDeviceContactId = "100000000";

    static ContactModel make(DataManager& manager, const std::string& deviceId, const std::string& requesterName);
    // Removes the row of that watch only.
    static bool remove(DataManager& manager, const std::string& deviceId);

private:
    static std::optional<std::string> bindNumberOf(DataManager& manager, const std::string& deviceId);
};
