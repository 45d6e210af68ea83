#include "location/DistanceInMeters.h"

#include "location/HistoryPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kRadius = kSphereRadius;
constexpr double kPi = 3.1415926;
constexpr double kTwiceRadiusSquared = 81361263181538;

} // namespace

SpherePoint pointOnSphere(double latitude, double longitude) {
    // The polar angle from the north pole, for northern and southern latitudes alike.
    const double theta = kPi / 2 - latitude * kPi / 180;
    double lambda = longitude * kPi / 180;
    if (lambda < 0)
        lambda += 2 * kPi;
    return {kRadius * std::sin(theta) * std::cos(lambda), kRadius * std::sin(theta) * std::sin(lambda),
            kRadius * std::cos(theta)};
}

double chordSquared(const SpherePoint& a, const SpherePoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

double chordSquaredOfDistance(double metres) {
    // The arc is R·acos(1 - c²/2R²): the chord is 2R·sin(arc/2R), up to the antipode's.
    if (metres >= kRadius * std::numbers::pi)
        return std::numeric_limits<double>::infinity();
    const double chord = 2 * kRadius * std::sin(std::max(0.0, metres) / (2 * kRadius));
    return chord * chord;
}

double distanceInMeters(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double squared =
        chordSquared(pointOnSphere(latitude1, longitude1), pointOnSphere(latitude2, longitude2));
    // Rounding can carry the cosine just past 1 for a point and itself.
    const double cosine = std::clamp((kTwiceRadiusSquared - squared) / kTwiceRadiusSquared, -1.0, 1.0);
    return kRadius * std::acos(cosine);
}

double distanceInMeters(const HistoryPoint& a, const HistoryPoint& b) {
    return distanceInMeters(a.latitude, a.longitude, b.latitude, b.longitude);
}
