#pragma once

#include "platform/map/PlaceTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace map {

// Where local searches and geocoding get their answers: the simulator's gazetteer in tests and in
// the demo. A reply may come at once or later, on any thread, and at most one counts; searches and
// geocoders hand their results to the main run loop themselves. No reply (nullopt) means the
// provider could not answer; an empty list means nothing matched.
class PlaceProvider {
public:
    using MapItemsReply = std::function<void(std::optional<std::vector<MapItem>>)>;
    using PlacemarksReply = std::function<void(std::optional<std::vector<Placemark>>)>;

    virtual ~PlaceProvider() = default;

    virtual void searchPlaces(const LocalSearchRequest& request, MapItemsReply reply) = 0;
    // The places at or next to the coordinate.
    virtual void reverseGeocode(const Coordinate& coordinate, PlacemarksReply reply) = 0;
    virtual void geocodeAddress(const std::string& address, PlacemarksReply reply) = 0;

    // The provider that searches and geocoders use unless given their own. Until one is installed
    // (and after installing none) it is one that finds nothing.
    static std::shared_ptr<PlaceProvider> installed();
    static void install(std::shared_ptr<PlaceProvider> provider);
};

} // namespace map
