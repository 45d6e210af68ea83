/*
 * Joins a GetAddress reply's parts into one line; a reply that is not an object gives an empty
 * string.
 */
#include "location/AddressText.h"

#include "platform/net/Json.h"

std::string formatAddressText(const nlohmann::json& reply) {
    if (!reply.is_object())
        return {};
    std::string text;
    for (const char* key : {"Province", "City", "District", "Road"})
        text += net::jsonText(reply, key).value_or("");
    const auto nearby = reply.find("Nearby");
    if (nearby != reply.end() && nearby->is_array() && nearby->size() >= 2) {
        for (std::size_t i = 0; i < 2; ++i) {
            const nlohmann::json& place = (*nearby)[i];
            text += ",";
            // A nearby entry that is not an object still adds its comma, so two commas always
            // follow when there are two or more entries.
            text += place.is_object() ? net::jsonText(place, "POI").value_or("") : "";
        }
    }
    return text;
}
