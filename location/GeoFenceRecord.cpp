/*
 * Reads one geofence's fields out of the JSON object the service sent, looking each key up again
 * on every call, and builds from them the "latitude,longitude-radius" text and the alarm-mode
 * localisation key. A missing or non-text field reads as an empty string, so the texts built from
 * them keep their separators with empty parts.
 */
#include "location/GeoFenceRecord.h"

#include "location/AddressLookup.h"
#include "platform/net/Json.h"

namespace {

std::string text(const nlohmann::json& object, const char* key) {
    return net::jsonText(object, key).value_or("");
}

bool isOn(const nlohmann::json& object, const char* key) {
    return net::jsonInteger(object, key) == 1;
}

bool isNotZero(const nlohmann::json& object, const char* key) {
    return net::jsonInteger(object, key) != 0;
}

} // namespace

std::string GeoFenceRecord::geofenceId() const {
    return text(object, "GeofenceID");
}
std::string GeoFenceRecord::fenceName() const {
    return text(object, "FenceName");
}
bool GeoFenceRecord::entry() const {
    return isOn(object, "Entry");
}
bool GeoFenceRecord::exit() const {
    return isOn(object, "Exit");
}
bool GeoFenceRecord::enable() const {
    return isOn(object, "Enable");
}
bool GeoFenceRecord::entryNotZero() const {
    return isNotZero(object, "Entry");
}
bool GeoFenceRecord::exitNotZero() const {
    return isNotZero(object, "Exit");
}
bool GeoFenceRecord::enableNotZero() const {
    return isNotZero(object, "Enable");
}
std::string GeoFenceRecord::lat() const {
    return text(object, "Lat");
}
std::string GeoFenceRecord::lng() const {
    return text(object, "Lng");
}
std::string GeoFenceRecord::radii() const {
    return text(object, "Radii");
}

// The texts are joined as they came, e.g. Lat "22.5", Lng "114.1" and Radii "200" give
// "22.5,114.1-200".
std::string GeoFenceRecord::latAndLng() const {
    return lat() + "," + lng() + "-" + radii();
}

std::string GeoFenceRecord::latAndLng(double lat, double lng, int radius) {
    // "%f,%f-%d" in the C locale, whatever the user's.
    return AddressLookup::coordinateText(lat) + "," + AddressLookup::coordinateText(lng) + "-" +
           std::to_string(radius);
}

// Both alarms are tested first so that they win over either one alone; each test uses the strict
// reading, so an Entry of 2 with Exit 0 counts as off and yields the empty key.
std::string GeoFenceRecord::alarmModeKey() const {
    if (entry() && exit())
        return "in_out_fence";
    if (entry())
        return "in_fence";
    if (exit())
        return "out_fence";
    return {};
}
