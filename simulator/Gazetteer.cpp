#include "simulator/Gazetteer.h"

#include <cmath>
#include <limits>

namespace simulator {

const Gazetteer& Gazetteer::demo() {
    static const Gazetteer gazetteer({
        {22.5431, 114.0579, "Guangdong", "Shenzhen", "Futian", "Shennan Avenue", {"Civic Centre", "Lotus Hill Park", "Central Library"}},
        {22.5480, 114.0650, "Guangdong", "Shenzhen", "Futian", "Lotus Road", {"Lotus Road Market", "Pine Garden"}},
        {22.5400, 114.0500, "Guangdong", "Shenzhen", "Futian", "Garden Street", {"Garden School"}},
        {22.5520, 114.1200, "Guangdong", "Shenzhen", "Luohu", "Dongmen Road", {"Dongmen Square", "Old Street", "River Bridge"}},
        {39.908692, 116.397477, "Beijing", "Beijing", "Dongcheng", "Chang'an Avenue", {"Tiananmen", "National Museum"}},
        {31.2304, 121.4737, "Shanghai", "Shanghai", "Huangpu", "Nanjing Road", {"People's Square", "Bund"}},
    });
    return gazetteer;
}

Gazetteer::Gazetteer(std::vector<Place> places) : places_(std::move(places)) {}

const Gazetteer::Place* Gazetteer::nearest(double latitude, double longitude) const {
    const Place* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Place& place : places_) {
        const double distance = std::hypot(place.latitude - latitude, place.longitude - longitude);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &place;
        }
    }
    return bestDistance <= kReachInDegrees ? best : nullptr;
}

} // namespace simulator
