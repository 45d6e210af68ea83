#include "location/DistanceInMeters.h"

#include "location/HistoryPoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadius = 6378137;
constexpr double kPi = 3.1415926;
constexpr double kTwiceRadiusSquared = 81361263181538;

struct Cartesian {
    double x, y, z;
};

Cartesian onSphere(double latitude, double longitude) {
    // The polar angle from the north pole, for northern and southern latitudes alike.
    const double theta = kPi / 2 - latitude * kPi / 180;
    double lambda = longitude * kPi / 180;
    if (lambda < 0)
        lambda += 2 * kPi;
    return {kRadius * std::sin(theta) * std::cos(lambda), kRadius * std::sin(theta) * std::sin(lambda),
            kRadius * std::cos(theta)};
}

} // namespace

double distanceInMeters(double latitude1, double longitude1, double latitude2, double longitude2) {
    const Cartesian a = onSphere(latitude1, longitude1);
    const Cartesian b = onSphere(latitude2, longitude2);
    const double chordSquared =
        (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    // Rounding can carry the cosine just past 1 for a point and itself.
    const double cosine = std::clamp((kTwiceRadiusSquared - chordSquared) / kTwiceRadiusSquared, -1.0, 1.0);
    return kRadius * std::acos(cosine);
}

double distanceInMeters(const HistoryPoint& a, const HistoryPoint& b) {
    return distanceInMeters(a.latitude, a.longitude, b.latitude, b.longitude);
}
