#pragma once

#include "platform/map/PlaceProvider.h"

#include <string>
#include <vector>

namespace map {

// A place provider over a list of places held in memory, for tests and the demo. It answers at once,
// from the thread that asks (the main thread).
class GazetteerProvider : public PlaceProvider {
public:
    struct Place {
        Placemark placemark;
        // Further words a search finds the place by ("school", "学校").
        std::vector<std::string> keywords;
    };

    // How far from a coordinate reverse geocoding looks for a place.
    static constexpr double kReverseGeocodeRadiusMetres = 2000;

    GazetteerProvider() = default;
    explicit GazetteerProvider(std::vector<Place> places) : places_(std::move(places)) {}

    void addPlace(Place place) { places_.push_back(std::move(place)); }
    const std::vector<Place>& places() const { return places_; }

    // The places inside the request's region whose name, address or a keyword contains the query
    // (Latin letters without regard to case), nearest to the region's centre first.
    void searchPlaces(const LocalSearchRequest& request, MapItemsReply reply) override;
    // The nearest place within kReverseGeocodeRadiusMetres.
    void reverseGeocode(const Coordinate& coordinate, PlacemarksReply reply) override;
    // The places whose name or address contains the text, in the list's order.
    void geocodeAddress(const std::string& address, PlacemarksReply reply) override;

private:
    std::vector<Place> places_;
};

} // namespace map
