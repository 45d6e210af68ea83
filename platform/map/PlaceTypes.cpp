/*
 * Joins a placemark's non-empty address parts, street first and country last, with ", " between
 * them; if every part is empty, the result is empty.
 */
#include "platform/map/PlaceTypes.h"

namespace map {

std::string Placemark::addressText() const {
    std::string text;
    for (const std::string* part :
         {&thoroughfare, &subLocality, &locality, &administrativeArea, &postalCode, &country}) {
        if (part->empty()) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += *part;
    }
    return text;
}

} // namespace map
