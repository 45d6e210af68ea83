/*
 * Reads and writes geofences in the geofence table of a database connection, converting between
 * rows, the Fence struct, fixture JSON and the listed reply shape. Flags are stored as 1 or 0. The
 * id is text in Fence but a number in the listed form. save overwrites in place when the fence has
 * an id, and otherwise inserts and answers the new row id.
 */
#include "simulator/GeoFenceTable.h"

#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/net/Json.h"

namespace simulator {
namespace {

using nlohmann::json;

// fenceOf reads columns by these positions, and the replacing insert binds values in this order,
// so the list's order must stay as it is.
constexpr const char* kColumns = "Id, DeviceID, FenceName, Entry, Exit, Enable, Lat, Lng, Radii";

GeoFenceTable::Fence fenceOf(const db::Row& row) {
    GeoFenceTable::Fence fence;
    fence.id = row.column(0).value_or("");
    fence.deviceId = row.column(1).value_or("");
    fence.name = row.column(2).value_or("");
    // A null or any value other than "1" reads as false.
    fence.entry = row.column(3) == "1";
    fence.exit = row.column(4) == "1";
    fence.enable = row.column(5) == "1";
    fence.lat = row.column(6).value_or("");
    fence.lng = row.column(7).value_or("");
    fence.radii = core::leadingInteger(row.column(8).value_or(""));
    return fence;
}

} // namespace

GeoFenceTable::GeoFenceTable(db::Connection& database) : database_(database) {}

std::vector<GeoFenceTable::Fence> GeoFenceTable::ofDevice(const std::string& deviceId) {
    std::vector<Fence> fences;
    const auto rows = database_.query(
        std::string("SELECT ") + kColumns + " FROM geofence WHERE DeviceID = ? ORDER BY Id", {deviceId});
    for (const db::Row& row : rows.value_or(std::vector<db::Row>{}))
        fences.push_back(fenceOf(row));
    return fences;
}

std::optional<GeoFenceTable::Fence> GeoFenceTable::find(const std::string& id) {
    const auto rows =
        database_.query(std::string("SELECT ") + kColumns + " FROM geofence WHERE Id = ?", {id});
    if (!rows || rows->empty())
        return std::nullopt;
    return fenceOf(rows->front());
}

std::optional<std::string> GeoFenceTable::save(const Fence& fence) {
    const std::vector<db::Value> values{fence.deviceId,     fence.name,           fence.entry ? 1 : 0,
                                        fence.exit ? 1 : 0, fence.enable ? 1 : 0, fence.lat,
                                        fence.lng,          fence.radii};
    // With an id, INSERT OR REPLACE creates or overwrites the row under that id, and the id is
    // answered as given.
    if (!fence.id.empty()) {
        std::vector<db::Value> withId{fence.id};
        withId.insert(withId.end(), values.begin(), values.end());
        if (!database_.execute("INSERT OR REPLACE INTO geofence (" + std::string(kColumns) +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               withId))
            return std::nullopt;
        return fence.id;
    }
    if (!database_.execute("INSERT INTO geofence (DeviceID, FenceName, Entry, Exit, Enable, Lat, Lng, Radii) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           values))
        return std::nullopt;
    // The new row id is read on the same connection straight after the insert; a failed insert or
    // read answers none.
    const auto rows = database_.query("SELECT last_insert_rowid()");
    if (!rows || rows->empty())
        return std::nullopt;
    return rows->front().column(0);
}

bool GeoFenceTable::remove(const std::string& id) {
    // True only when a row was actually deleted: an unknown id answers false even though the
    // statement ran.
    return database_.execute("DELETE FROM geofence WHERE Id = ?", {id}) && database_.changes() > 0;
}

GeoFenceTable::Fence GeoFenceTable::fromFixture(const json& entry) {
    Fence fence;
    fence.id = net::jsonText(entry, "GeofenceID").value_or("");
    fence.deviceId = net::jsonText(entry, "DeviceID").value_or("");
    fence.name = net::jsonText(entry, "FenceName").value_or("");
    // Only an integer 1 sets a flag; any other value clears it.
    fence.entry = net::jsonInteger(entry, "Entry") == 1;
    fence.exit = net::jsonInteger(entry, "Exit") == 1;
    fence.enable = net::jsonInteger(entry, "Enable") == 1;
    fence.lat = net::jsonText(entry, "Lat").value_or("");
    fence.lng = net::jsonText(entry, "Lng").value_or("");
    fence.radii = net::jsonInteger(entry, "Radii");
    return fence;
}

json GeoFenceTable::listed(const Fence& fence) {
    // GeofenceID goes out as the number at the start of the text id, so "12" gives 12.
    return json{{"GeofenceID", core::leadingInteger(fence.id)},
                {"FenceName", fence.name},
                {"Entry", fence.entry ? 1 : 0},
                {"Exit", fence.exit ? 1 : 0},
                {"Enable", fence.enable ? 1 : 0},
                {"Lat", fence.lat},
                {"Lng", fence.lng},
                {"Radii", fence.radii}};
}

} // namespace simulator
