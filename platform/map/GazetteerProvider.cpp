/*
 * Answers searches, reverse geocodes and address lookups by scanning the whole place list each
 * time, and calls the reply before returning. Text matches trim the query and lower-case both
 * sides byte by byte with std::tolower. Under the default C locale only A–Z change, so other
 * scripts must match exactly. Search also filters by the request's region and sorts by distance
 * from its centre.
 */
#include "platform/map/GazetteerProvider.h"

#include "platform/map/Projection.h"

#include <algorithm>
#include <cctype>

namespace map {

namespace {

// Works on single bytes, so the bytes of multi-byte characters are passed through std::tolower
// unchanged in the C locale.
std::string folded(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string trimmed(const std::string& text) {
    const auto first =
        std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last =
        std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    // For all-blank text, first reaches the end and last.base() reaches the start, so the test
    // fails and the result is empty. For example, "  ab " gives "ab".
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

// The text is folded on every call, but the needle is expected to be folded already.
bool contains(const std::string& text, const std::string& foldedNeedle) {
    return folded(text).find(foldedNeedle) != std::string::npos;
}

bool namedOrAddressed(const Placemark& placemark, const std::string& foldedNeedle) {
    return contains(placemark.name, foldedNeedle) || contains(placemark.addressText(), foldedNeedle);
}

} // namespace

void GazetteerProvider::searchPlaces(const LocalSearchRequest& request, MapItemsReply reply) {
    const std::string query = folded(trimmed(request.naturalLanguageQuery));
    std::vector<const Place*> found;
    for (const Place& place : places_) {
        // An empty query matches no place.
        const bool matches =
            !query.empty() &&
            (namedOrAddressed(place.placemark, query) ||
             std::any_of(place.keywords.begin(), place.keywords.end(),
                         [&](const std::string& keyword) { return contains(keyword, query); }));
        // The region test compares longitude across the antimeridian.
        if (matches && request.region.contains(place.placemark.coordinate)) {
            found.push_back(&place);
        }
    }
    const Coordinate center = request.region.center;
    // Because the sort is stable, places at equal distance keep their list order. Distances are
    // recomputed at each comparison.
    std::stable_sort(found.begin(), found.end(), [&](const Place* a, const Place* b) {
        return distanceInMetres(center, a->placemark.coordinate) <
               distanceInMetres(center, b->placemark.coordinate);
    });
    std::vector<MapItem> items;
    items.reserve(found.size());
    for (const Place* place : found) {
        items.push_back({place->placemark.name, place->placemark});
    }
    reply(std::move(items));
}

void GazetteerProvider::reverseGeocode(const Coordinate& coordinate, PlacemarksReply reply) {
    const Place* nearest = nullptr;
    // Starting at the radius means farther places are never chosen. Because of <=, a place exactly
    // at the radius qualifies, and on a tie the later place in the list wins.
    double nearestDistance = kReverseGeocodeRadiusMetres;
    for (const Place& place : places_) {
        const double distance = distanceInMetres(coordinate, place.placemark.coordinate);
        if (distance <= nearestDistance) {
            nearest = &place;
            nearestDistance = distance;
        }
    }
    std::vector<Placemark> placemarks;
    // With no place in range, the reply gets an empty vector.
    if (nearest) {
        placemarks.push_back(nearest->placemark);
    }
    reply(std::move(placemarks));
}

void GazetteerProvider::geocodeAddress(const std::string& address, PlacemarksReply reply) {
    const std::string text = folded(trimmed(address));
    std::vector<Placemark> placemarks;
    for (const Place& place : places_) {
        // Unlike search, there is no region filter, and results keep the list's order.
        if (!text.empty() && namedOrAddressed(place.placemark, text)) {
            placemarks.push_back(place.placemark);
        }
    }
    reply(std::move(placemarks));
}

} // namespace map
