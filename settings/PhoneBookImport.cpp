/*
 * Rebuilds the stored phone book of one watch from a contact reply. Every entry is parsed before
 * the store is touched.
 */
#include "settings/PhoneBookImport.h"

#include "screenkit/WatchRecords.h"
#include "store/DataManager.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace PhoneBookImport {

bool replace(const std::optional<std::string>& bindNumber, const nlohmann::json& reply) {
    if (!bindNumber || !reply.is_object())
        return false;
    const auto found = reply.find("ContactArr");
    if (found == reply.end() || !found->is_array())
        return false;
    // Entries that are not objects are skipped and do not count toward the rows.
    std::vector<ContactModel> rows;
    for (const nlohmann::json& entry : *found) {
        if (!entry.is_object())
            continue;
        rows.push_back(contactRecord(bindNumber, entry));
    }
    DataManager& manager = DataManager::shareInstance();
    // The result is whatever the transaction reports, so a failed transaction leaves the old book
    // in place and returns false.
    return manager.inTransaction([&] {
        manager.removeContactTable(bindNumber);
        for (const ContactModel& row : rows)
            manager.addContactTable(row);
    });
}

} // namespace PhoneBookImport
