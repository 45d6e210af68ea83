/*
 * Turns one "List" entry of the history reply into a HistoryPoint, reading its coordinates from
 * text and splitting off the latitude mark.
 */
#include "location/HistoryPoint.h"

#include "platform/core/Text.h"
#include "platform/net/Json.h"

namespace {

constexpr double kMarkOffset = 90;

double numberOf(const nlohmann::json& entry, const char* key) {
    return core::leadingDouble(net::jsonText(entry, key).value_or(""));
}

} // namespace

HistoryPoint HistoryPoint::fromReply(const nlohmann::json& entry) {
    HistoryPoint point;
    const double latitude = numberOf(entry, "Latitude");
    // A received latitude of 112.5 becomes marked with a latitude of 22.5; exactly 90 is not above
    // the offset and stays unmarked.
    point.marked = latitude > kMarkOffset;
    point.latitude = point.marked ? latitude - kMarkOffset : latitude;
    point.longitude = numberOf(entry, "Longitude");
    point.locationType = static_cast<int>(net::jsonInteger(entry, "LocationType"));
    point.time = net::jsonText(entry, "Time").value_or("");
    return point;
}
