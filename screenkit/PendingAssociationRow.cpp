/*
 * Keeps the phone-book rows of unanswered association requests in the store. A pending row is told
 * by its DeviceContactId alone, and its requester by ObjectId, where an absent id compares equal
 * to an empty one. Every write runs in one store transaction, through file or rewritePhoneBook,
 * and reports false when the transaction or any single write fails.
 */
#include "screenkit/PendingAssociationRow.h"

#include "platform/core/Localization.h"
#include "store/DataManager.h"

#include <algorithm>
#include <iterator>

namespace {

// Gives the bind number of the first stored watch with this DeviceID, or none when no watch is
// stored or that watch has no bind number.
std::optional<std::string> storedBindNumber(DataManager& manager,
                                            const std::optional<std::string>& deviceId) {
    const auto watches = manager.isSelectFaWithDevice(deviceId);
    if (!watches.empty() && watches.front().BindNumber)
        return watches.front().BindNumber;
    return std::nullopt;
}

// Rewrites the watch's phone book as the change makes it of the stored rows, in one transaction.
template <typename Change>
bool rewritePhoneBook(DataManager& manager, const std::optional<std::string>& bindNumber, Change change) {
    bool stored = true;
    const bool committed = manager.inTransaction([&] {
        const std::vector<ContactModel> rows = change(manager.isSelectContactTable(bindNumber));
        stored = manager.removeContactTable(bindNumber);
        // addContactTable comes before the &&, so every row is still written after one fails,
        // while stored keeps the failure.
        for (const ContactModel& row : rows)
            stored = manager.addContactTable(row) && stored;
    });
    return committed && stored;
}

} // namespace

ContactModel PendingAssociationRow::make(DataManager& manager, const AssociationRequest& request,
                                         const std::string& requesterName,
                                         const std::optional<std::string>& currentBindNumber) {
    ContactModel pending;
    const auto requested = storedBindNumber(manager, request.deviceId);
    // The requested watch's bind number wins. currentBindNumber is used only when the request's
    // DeviceID yields no stored bind number.
    pending.BindNumber = requested ? requested : currentBindNumber;
    pending.DeviceContactId = kDeviceContactId;
    pending.Relationship = requesterName;
    pending.Photo = "8";
    pending.PhoneNumber = core::localized("to_agree_with_associated_equipment");
    pending.ObjectId = request.requesterId;
    return pending;
}

bool PendingAssociationRow::isPending(const ContactModel& row) {
    return row.DeviceContactId == kDeviceContactId;
}

bool PendingAssociationRow::isRequesters(const ContactModel& row,
                                         const std::optional<std::string>& requesterId) {
    // Because of value_or(""), a row with no ObjectId matches a request with no requesterId.
    return isPending(row) && row.ObjectId.value_or("") == requesterId.value_or("");
}

bool PendingAssociationRow::file(DataManager& manager, const ContactModel& row) {
    bool stored = true;
    const bool committed = manager.inTransaction([&] {
        const auto book = manager.isSelectContactTable(row.BindNumber);
        // The search covers only the row's own phone book and goes by requester. A second delivery
        // of the same request adds nothing, and file still returns true.
        const bool filed = std::any_of(book.begin(), book.end(), [&](const ContactModel& kept) {
            return isRequesters(kept, row.ObjectId);
        });
        if (!filed)
            stored = manager.addContactTable(row);
    });
    return committed && stored;
}

AssociationRequest PendingAssociationRow::requestOf(DataManager& manager, const ContactModel& row) {
    AssociationRequest request;
    // Looks the watch up by the row's bind number. deviceId stays empty when no such watch is
    // stored.
    const auto watches = manager.isSelect(row.BindNumber);
    if (!watches.empty())
        request.deviceId = watches.front().DeviceID;
    request.requesterId = row.ObjectId;
    return request;
}

bool PendingAssociationRow::remove(DataManager& manager, const AssociationRequest& request) {
    const auto bindNumber = storedBindNumber(manager, request.deviceId);
    // A request whose DeviceID matches no stored watch has no phone book to rewrite, so the result
    // is false.
    if (!bindNumber)
        return false;
    return rewritePhoneBook(manager, bindNumber, [&](std::vector<ContactModel> book) {
        std::erase_if(book, [&](const ContactModel& row) { return isRequesters(row, request.requesterId); });
        return book;
    });
}

bool PendingAssociationRow::replacePhoneBook(DataManager& manager,
                                             const std::optional<std::string>& bindNumber,
                                             const std::vector<ContactModel>& rows) {
    return rewritePhoneBook(manager, bindNumber, [&](const std::vector<ContactModel>& stored) {
        std::vector<ContactModel> book = rows;
        // The given rows come first, then the stored pending rows. For example, given A and B and
        // a stored book of C plus pending P, the result is A, B, P.
        std::copy_if(stored.begin(), stored.end(), std::back_inserter(book), isPending);
        return book;
    });
}

bool PendingAssociationRow::nameRequesterOfRowsFromBefore(DataManager& manager,
                                                          const std::optional<std::string>& lastRequester) {
    // With no requester known, whether absent or empty, nothing is changed and the result is
    // success.
    if (lastRequester.value_or("").empty())
        return true;
    const auto unnamed = [](const ContactModel& row) {
        return isPending(row) && row.ObjectId.value_or("").empty();
    };
    bool stored = true;
    for (const DeviceModel& watch : manager.getAllFavourie()) {
        const auto book = manager.isSelectContactTable(watch.BindNumber);
        // Books holding no unnamed pending row are skipped, so only the books that change are
        // rewritten.
        if (std::none_of(book.begin(), book.end(), unnamed))
            continue;
        // The rewrite comes before the &&, so a failed book does not stop the remaining books from
        // being rewritten.
        stored = rewritePhoneBook(manager, watch.BindNumber,
                                  [&](std::vector<ContactModel> rows) {
                                      for (ContactModel& row : rows) {
                                          if (unnamed(row))
                                              row.ObjectId = lastRequester;
                                      }
                                      return rows;
                                  }) &&
                 stored;
    }
    return stored;
}
