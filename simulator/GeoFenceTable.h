#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace simulator {

// The geofences the service keeps, one row per fence (table geofence beside the service's state),
// numbered by the service. Used under the service's lock, like the store it lives in.
class GeoFenceTable {
public:
    struct Fence {
        std::string id; // empty for a fence not yet saved
        std::string deviceId;
        std::string name;
        bool entry = false;
        bool exit = false;
        bool enable = false;
        std::string lat; // decimal degrees, as received
        std::string lng;
        long long radii = 0; // whole metres
    };

    // On the service's state, which has the table.
    explicit GeoFenceTable(db::Connection& database);

    // The watch's fences in the order they were made.
    std::vector<Fence> ofDevice(const std::string& deviceId);
    std::optional<Fence> find(const std::string& id);
    // A fence without id gets a new one; one with an id replaces that fence. Answers the id, or
    // nothing when the write failed.
    std::optional<std::string> save(const Fence& fence);
    bool remove(const std::string& id);

    // A fixture's entry ({"GeofenceID", "DeviceID", "FenceName", "Entry", "Exit", "Enable", "Lat",
    // "Lng", "Radii"}) and a fence as "GetGeoFenceList" lists it.
    static Fence fromFixture(const nlohmann::json& entry);
    static nlohmann::json listed(const Fence& fence);

private:
    db::Connection& database_;
};

} // namespace simulator
