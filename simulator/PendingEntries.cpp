/*
 * Stores and hands out per-account queues of JSON entries about a watch, picking one of two tables
 * with the same columns by PendingTable; a take reads the queue in Id order and then deletes it.
 */
#include "simulator/PendingEntries.h"

#include <string_view>

namespace simulator {
namespace {

using nlohmann::json;

struct Statements {
    std::string_view insert;
    std::string_view select;
    std::string_view remove;
};

const Statements& statementsOf(PendingTable table) {
    static const Statements chat{
        "INSERT INTO chat_pending (LoginId, DeviceID, Record) VALUES (?, ?, ?)",
        "SELECT Record FROM chat_pending WHERE LoginId = ? AND DeviceID = ? ORDER BY Id",
        "DELETE FROM chat_pending WHERE LoginId = ? AND DeviceID = ?"};
    static const Statements message{
        "INSERT INTO message_pending (LoginId, DeviceID, Record) VALUES (?, ?, ?)",
        "SELECT Record FROM message_pending WHERE LoginId = ? AND DeviceID = ? ORDER BY Id",
        "DELETE FROM message_pending WHERE LoginId = ? AND DeviceID = ?"};
    // Any value other than Chat selects the message table.
    return table == PendingTable::Chat ? chat : message;
}

} // namespace

void addPendingEntry(SimulatorStore& store, PendingTable table, const std::string& loginId,
                     const std::string& deviceId, const json& entry) {
    store.database().execute(statementsOf(table).insert, {loginId, deviceId, entry.dump()});
}

json takePendingEntries(SimulatorStore& store, PendingTable table, const std::string& loginId,
                        const std::string& deviceId) {
    auto& database = store.database();
    const Statements& statements = statementsOf(table);
    json list = json::array();
    // A failed query gives an empty list, yet the delete below still runs.
    const auto rows = database.query(statements.select, {loginId, deviceId});
    for (const auto& row : rows.value_or(std::vector<db::Row>{}))
        list.push_back(json::parse(row.column(0).value_or("{}"), nullptr, false));
    database.execute(statements.remove, {loginId, deviceId});
    return list;
}

} // namespace simulator
