#pragma once

#include "platform/map/CoordinateRegion.h"

#include <string>

namespace map {

// A place as a gazetteer describes it: where it is and its address, part by part (empty: unknown).
struct Placemark {
    Coordinate coordinate;
    std::string name;
    std::string thoroughfare;       // the street, with the number
    std::string subLocality;        // the district
    std::string locality;           // the city
    std::string administrativeArea; // the province or state
    std::string postalCode;
    std::string country;

    // The known parts from the street to the country, joined by ", ".
    std::string addressText() const;

    friend bool operator==(const Placemark&, const Placemark&) = default;
};

// One result of a local search: a named place.
struct MapItem {
    std::string name;
    Placemark placemark;

    friend bool operator==(const MapItem&, const MapItem&) = default;
};

// A search for places by name within a region.
struct LocalSearchRequest {
    std::string naturalLanguageQuery;
    CoordinateRegion region;
};

enum class MapError {
    placemarkNotFound, // nothing matched
    serverFailure,     // the provider could not answer
};

} // namespace map
