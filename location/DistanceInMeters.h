#pragma once

struct HistoryPoint;

// The distance in metres between two positions in degrees, as every track correction rule measures
// it: the great-circle distance on a sphere of radius 6378137 m, with π taken as 3.1415926.
double distanceInMeters(double latitude1, double longitude1, double latitude2, double longitude2);
double distanceInMeters(const HistoryPoint& a, const HistoryPoint& b);
