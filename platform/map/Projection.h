#pragma once

#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapRect.h"

namespace map {

// The Web-Mercator projection between coordinates and map points, as a phone's map draws the earth.

// The latitude at which the square projected world ends, north and south.
inline constexpr double kMaximumProjectedLatitude = 85.05112877980659;

// Latitudes beyond the projected world land on its edge; longitudes are not wrapped, so that a line
// across the antimeridian stays continuous (180 gives kWorldSize, -180 gives 0).
MapPoint mapPointForCoordinate(const Coordinate& coordinate);
// x is wrapped into the world (longitude in [-180, 180)), y held inside it.
Coordinate coordinateForMapPoint(MapPoint point);

// Map units per metre on the ground at the latitude (the projection's scale grows towards the poles).
double mapPointsPerMetreAtLatitude(double latitude);
double metresPerMapPointAtLatitude(double latitude);
double metresBetweenMapPoints(MapPoint a, MapPoint b);

// The rectangle through the region's corners, and the region of a rectangle (centred on the
// coordinate of its middle).
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region);
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect);

// Great-circle distance in metres.
using device::distanceInMetres;

} // namespace map
