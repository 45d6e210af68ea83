#pragma once

#include "screenkit/AssociationRequest.h"
#include "store/ContactModel.h"

#include <optional>
#include <string>
#include <vector>

class DataManager;

// The phone-book row of another parent's request to follow a watch, which only the phone keeps
// until the watch's administrator answers it: one id for every watch, filed in the requested
// watch's phone book (the current watch's when the requested one is not stored), the requester's
// name as its relation and the requester's account as its ObjectId (the account behind a contact),
// so that the row can be answered for its own requester. Main thread or the home poll's; the store
// is synchronous.
class PendingAssociationRow {
public:
    static constexpr const char* kDeviceContactId = "100000000";

    static ContactModel make(DataManager& manager, const std::string& deviceId,
                             const std::string& requesterId, const std::string& requesterName);
    static bool isPending(const ContactModel& row);
    // The request the row stands for: the stored watch of its bind number, and its requester (a row
    // stored without one names the requester of the last request, NOUseID).
    static AssociationRequest requestOf(DataManager& manager, const ContactModel& row);
    // Removes the row of that watch only.
    static bool remove(DataManager& manager, const std::string& deviceId);
    // Replaces the watch's phone book by the rows given, in one transaction (or in the caller's):
    // the requests still waiting for an answer keep their rows, after the new ones.
    static bool replacePhoneBook(DataManager& manager, const std::optional<std::string>& bindNumber,
                                 const std::vector<ContactModel>& rows);

private:
    static std::optional<std::string> bindNumberOf(DataManager& manager, const std::string& deviceId);
};
