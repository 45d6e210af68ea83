#pragma once

#include <nlohmann/json.hpp>
#include <string>

// One geofence as "GetGeoFenceList" reports it, kept as the service sent it: its id is passed back
// unchanged, the switches read as integers, and the centre and radius texts go back as they came.
struct GeoFenceRecord {
    nlohmann::json object;

    std::string geofenceId() const;
    std::string fenceName() const;
    // The switches as the list reads them: 1 on, any other value off.
    bool entry() const;
    bool exit() const;
    bool enable() const;
    // As the editor reads them: any value but 0 on.
    bool entryNotZero() const;
    bool exitNotZero() const;
    bool enableNotZero() const;
    std::string lat() const;
    std::string lng() const;
    std::string radii() const;

    // "latitude,longitude-radius" of the record's own texts.
    std::string latAndLng() const;
    // The same of a centre and radius held as numbers: six decimals and whole metres. A negative
    // coordinate keeps its sign (the service reads the radius after the last "-").
    static std::string latAndLng(double lat, double lng, int radius);
    // The localisation key of the alarm mode; empty when neither alarm is on.
    std::string alarmModeKey() const;
};
