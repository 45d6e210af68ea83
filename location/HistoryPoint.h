#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// One fix of a day's track, as "GetDeviceHistory" lists it. A received latitude above 90 marks a
// point whose true latitude is that value minus 90: such a point is kept, with its true position,
// for the correction, but never pinned or replayed, and it stays marked whatever rule moves it.
struct HistoryPoint {
    double latitude = 0; // the true (effective) latitude
    double longitude = 0;
    bool marked = false;  // received above 90
    int locationType = 0; // 1 GPS, 2 LBS, 3 WIFI; any other is treated as LBS by the correction
    std::string time;     // "Time", shown unchanged

    // "Latitude", "Longitude" and "LocationType" read as numbers (leniently, as the platform reads
    // texts; missing or unreadable as 0), "Time" as text.
    static HistoryPoint fromReply(const nlohmann::json& entry);

    // Positions are copied without the mark: a moved point keeps its own.
    void moveTo(const HistoryPoint& other) {
        latitude = other.latitude;
        longitude = other.longitude;
    }
    bool samePosition(const HistoryPoint& other) const {
        return latitude == other.latitude && longitude == other.longitude;
    }
    // GPS and WIFI fixes anchor the LBS ones.
    bool isAnchorType() const { return locationType == 1 || locationType == 3; }
};
