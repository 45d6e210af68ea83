#pragma once

#include <optional>
#include <string>
#include <vector>

namespace simulator {

// The simulated service's own small list of places, for "GetAddress": a position is named after
// the nearest road of the list, with the points of interest beside it, when one lies within reach.
class Gazetteer {
public:
    // Farther than this from every road, a position has no address (about 5 km).
    static constexpr double kReachInDegrees = 0.05;

    struct Place {
        double latitude;
        double longitude;
        std::string province, city, district, road;
        std::vector<std::string> nearby;
    };

    static const Gazetteer& demo();
    explicit Gazetteer(std::vector<Place> places);

    const Place* nearest(double latitude, double longitude) const;

private:
    std::vector<Place> places_;
};

} // namespace simulator
