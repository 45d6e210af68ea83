#pragma once

struct HistoryPoint;

// The distance in metres between two positions in degrees, as every track correction rule measures
// it: the great-circle distance on a sphere of radius 6378137 m, with π taken as 3.1415926.
double distanceInMeters(double latitude1, double longitude1, double latitude2, double longitude2);
double distanceInMeters(const HistoryPoint& a, const HistoryPoint& b);

// The sphere's radius in metres.
inline constexpr double kSphereRadius = 6378137;

// A position as the distance places it: a point on its sphere, in metres from the centre. The
// distance between two positions is that of the arc over the straight line (the chord) between
// their points, and grows with it.
struct SpherePoint {
    double x, y, z;
};
SpherePoint pointOnSphere(double latitude, double longitude);
double chordSquared(const SpherePoint& a, const SpherePoint& b);
// The square of the chord under an arc of that many metres (infinite beyond the farthest two
// points can be).
double chordSquaredOfDistance(double metres);
