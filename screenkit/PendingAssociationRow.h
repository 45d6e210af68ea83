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
// so that each row is answered for its own requester and an answer removes that requester's row
// alone. Main thread or the home poll's; the store is synchronous.
class PendingAssociationRow {
public:
    static constexpr const char* kDeviceContactId = "100000000";

    // The row of the request, filed under the requested watch, or under the current watch (its bind
    // number, which the caller holds) when the requested one is not stored.
    static ContactModel make(DataManager& manager, const AssociationRequest& request,
                             const std::string& requesterName,
                             const std::optional<std::string>& currentBindNumber);
    // Stores the row, unless its phone book holds the requester's row already: one request reached
    // by the push and by the poll is filed once. False when the store refused.
    static bool file(DataManager& manager, const ContactModel& row);
    static bool isPending(const ContactModel& row);
    // The request the row stands for: the stored watch of its bind number, and its requester.
    static AssociationRequest requestOf(DataManager& manager, const ContactModel& row);
    // Removes the request's rows: those of its requester in its watch's phone book; another parent's
    // request for the same watch keeps its row.
    static bool remove(DataManager& manager, const AssociationRequest& request);
    // Replaces the watch's phone book by the rows given, in one transaction (or in the caller's):
    // the requests still waiting for an answer keep their rows, after the new ones.
    static bool replacePhoneBook(DataManager& manager, const std::optional<std::string>& bindNumber,
                                 const std::vector<ContactModel>& rows);
    // Rows kept from before rows named their requester stand for the last request raised: they are
    // given that requester (the caller holds it), once, when the store is opened.
    static bool nameRequesterOfRowsFromBefore(DataManager& manager,
                                              const std::optional<std::string>& lastRequester);

private:
    static bool isRequesters(const ContactModel& row, const std::optional<std::string>& requesterId);
};
