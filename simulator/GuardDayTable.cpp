/*
 * Stores each watch's guardian day as one JSON text per DeviceID in guard_day; day parses what
 * setDay wrote.
 */
#include "simulator/GuardDayTable.h"

#include "platform/db/Connection.h"
#include "platform/net/Json.h"

namespace simulator {

GuardDayTable::GuardDayTable(db::Connection& database) : database_(database) {}

std::optional<nlohmann::json> GuardDayTable::day(const std::string& deviceId) {
    const auto rows = database_.query("SELECT Record FROM guard_day WHERE DeviceID = ?", {deviceId});
    // A failed query, no row for the watch and a null Record all come out as nothing.
    if (!rows || rows->empty() || !rows->front().column(0))
        return std::nullopt;
    return net::parseJsonObject(*rows->front().column(0));
}

bool GuardDayTable::setDay(const std::string& deviceId, const nlohmann::json& day) {
    return database_.execute("INSERT OR REPLACE INTO guard_day (DeviceID, Record) VALUES (?, ?)",
                             {deviceId, day.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

} // namespace simulator
