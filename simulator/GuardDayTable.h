#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace db {
class Connection;
}

namespace simulator {

// What each watch did today as far as the school guardian follows it (table guard_day), from which
// "SchoolGuardian" makes its report:
//   {"SchoolArrive": "HH:mm", "SchoolLeave": "HH:mm", "HomeBack": "HH:mm",
//    "RoadStays": [{"Time": "HH:mm", "Text": "...", "Lat": "22.54", "Lng": "114.05"}]}
// Each part may be missing (no such event yet); a road stay without "Lat" and "Lng" has no position.
// Used under the service's lock, like the store it lives in.
class GuardDayTable {
public:
    // On the service's state, which has the table.
    explicit GuardDayTable(db::Connection& database);

    std::optional<nlohmann::json> day(const std::string& deviceId);
    bool setDay(const std::string& deviceId, const nlohmann::json& day);

private:
    db::Connection& database_;
};

} // namespace simulator
