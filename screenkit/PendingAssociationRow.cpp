#include "screenkit/PendingAssociationRow.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "store/DataManager.h"

std::optional<std::string> PendingAssociationRow::bindNumberOf(DataManager& manager,
                                                               const std::string& deviceId) {
    const auto watches = manager.isSelectFaWithDevice(deviceId);
    if (!watches.empty() && watches.front().BindNumber)
        return watches.front().BindNumber;
    return core::UserSettings::shared().string("binnumber");
}

ContactModel PendingAssociationRow::make(DataManager& manager, const std::string& deviceId,
                                         const std::string& requesterId, const std::string& requesterName) {
    ContactModel pending;
    pending.BindNumber = bindNumberOf(manager, deviceId);
    pending.DeviceContactId = kDeviceContactId;
    pending.Relationship = requesterName;
    pending.Photo = "8";
    pending.PhoneNumber = core::localized("to_agree_with_associated_equipment");
    pending.ObjectId = requesterId;
    return pending;
}

bool PendingAssociationRow::isPending(const ContactModel& row) {
    return row.DeviceContactId == kDeviceContactId;
}

AssociationRequest PendingAssociationRow::requestOf(DataManager& manager, const ContactModel& row) {
    AssociationRequest request;
    const auto watches = manager.isSelect(row.BindNumber);
    if (!watches.empty())
        request.deviceId = watches.front().DeviceID;
    request.requesterId = row.ObjectId ? row.ObjectId : core::UserSettings::shared().string("NOUseID");
    return request;
}

bool PendingAssociationRow::remove(DataManager& manager, const std::string& deviceId) {
    return manager.deleContactItem(std::string(kDeviceContactId), bindNumberOf(manager, deviceId));
}

bool PendingAssociationRow::replacePhoneBook(DataManager& manager,
                                             const std::optional<std::string>& bindNumber,
                                             const std::vector<ContactModel>& rows) {
    bool stored = true;
    const bool committed = manager.inTransaction([&] {
        std::vector<ContactModel> pending;
        for (ContactModel& row : manager.isSelectContactTable(bindNumber)) {
            if (isPending(row))
                pending.push_back(std::move(row));
        }
        stored = manager.removeContactTable(bindNumber);
        for (const ContactModel& row : rows)
            stored = manager.addContactTable(row) && stored;
        for (const ContactModel& row : pending)
            stored = manager.addContactTable(row) && stored;
    });
    return committed && stored;
}
