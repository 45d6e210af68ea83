/*
 * Builds and removes the pending-association contact row. Both steps find the phone book through
 * bindNumberOf, so make and remove always address the same BindNumber for a given deviceId.
 */
#include "account/PendingAssociationRow.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "store/DataManager.h"

// Takes the BindNumber of the first stored watch matched by deviceId. An empty match, or one
// without a BindNumber, falls back to the saved "binnumber" setting, which may itself be absent.
std::optional<std::string> PendingAssociationRow::bindNumberOf(DataManager& manager, const std::string& deviceId) {
    const auto watches = manager.isSelectFaWithDevice(deviceId);
    if (!watches.empty() && watches.front().BindNumber)
        return watches.front().BindNumber;
    return core::UserSettings::shared().string("binnumber");
}

ContactModel PendingAssociationRow::make(DataManager& manager, const std::string& deviceId,
                                         const std::string& requesterName) {
    ContactModel pending;
    pending.BindNumber = bindNumberOf(manager, deviceId);
    pending.DeviceContactId = kDeviceContactId;
    pending.Relationship = requesterName;
    pending.Photo = "8";
    pending.PhoneNumber = core::localized("to_agree_with_associated_equipment");
    return pending;
}

bool PendingAssociationRow::remove(DataManager& manager, const std::string& deviceId) {
    return manager.deleContactItem(std::string(kDeviceContactId), bindNumberOf(manager, deviceId));
}
