/*
 * Checks the square Mercator world of map points: how coordinates become map points and back, how
 * metres relate to map points by latitude, how regions become map rectangles and back, and how a
 * viewport places coordinates on screen. The x axis starts at the antimeridian and the y axis at
 * the northern edge of the projected world, and latitudes beyond kMaximumProjectedLatitude are
 * held at that edge. Map points beyond either side of the world wrap into longitudes.
 */
#include "platform/map/MapViewport.h"
#include "platform/map/Projection.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace map {
namespace {

// The centre of the world along either axis, where latitude 0 and longitude 0 land.
constexpr double kHalf = kWorldSize / 2;

TEST(ProjectionTest, TheWorldIsASquareFromTheAntimeridianAndTheNorthernEdge) {
    EXPECT_EQ(mapPointForCoordinate({0, 0}), (MapPoint{kHalf, kHalf}));
    const MapPoint northWest = mapPointForCoordinate({kMaximumProjectedLatitude, -180});
    EXPECT_NEAR(northWest.x, 0, 1e-6);
    EXPECT_NEAR(northWest.y, 0, 1e-3);
    const MapPoint southEast = mapPointForCoordinate({-kMaximumProjectedLatitude, 180});
    EXPECT_NEAR(southEast.x, kWorldSize, 1e-6);
    EXPECT_NEAR(southEast.y, kWorldSize, 1e-3);
    // Beyond the projected world a latitude lands on its edge, also at the pole.
    EXPECT_NEAR(mapPointForCoordinate({90, 0}).y, 0, 1e-3);
    EXPECT_NEAR(mapPointForCoordinate({-89.9, 0}).y, kWorldSize, 1e-3);
}

TEST(ProjectionTest, CoordinatesSurviveTheRoundTrip) {
    const Coordinate cases[] = {{39.908692, 116.397477}, {-33.8688, 151.2093}, {51.4779, -0.0015},
                                {0.000001, -179.999999}, {85.0, 45.0},         {-60.0, -60.0}};
    for (const Coordinate& coordinate : cases) {
        const Coordinate back = coordinateForMapPoint(mapPointForCoordinate(coordinate));
        EXPECT_NEAR(back.latitude, coordinate.latitude, 1e-9) << coordinate.latitude;
        EXPECT_NEAR(back.longitude, coordinate.longitude, 1e-9) << coordinate.longitude;
    }
}

TEST(ProjectionTest, MapPointsWrapEastAndWestIntoLongitudes) {
    // A quarter of a world beyond the east edge is longitude -90; a quarter before the west edge
    // is longitude 90.
    EXPECT_NEAR(coordinateForMapPoint({kWorldSize + kWorldSize / 4, kHalf}).longitude, -90, 1e-9);
    EXPECT_NEAR(coordinateForMapPoint({-kWorldSize / 4, kHalf}).longitude, 90, 1e-9);
    // A y above the northern edge comes back as the largest projected latitude.
    EXPECT_NEAR(coordinateForMapPoint({kHalf, -100}).latitude, kMaximumProjectedLatitude, 1e-9);
}

TEST(ProjectionTest, TheScaleGrowsTowardsThePoles) {
    const double equator = mapPointsPerMetreAtLatitude(0);
    EXPECT_NEAR(equator, kWorldSize / 40075016.686, 1e-9);
    // The scale grows as 1 over the cosine of the latitude; the cosine of 60 degrees is one half,
    // so the scale doubles.
    EXPECT_NEAR(mapPointsPerMetreAtLatitude(60), 2 * equator, 1e-9);
    EXPECT_NEAR(metresPerMapPointAtLatitude(0) * equator, 1, 1e-12);
    // At the pole the latitude is clamped first, so the scale stays finite.
    EXPECT_TRUE(std::isfinite(mapPointsPerMetreAtLatitude(90)));

    // A kilometre east at 40 degrees north, measured back on the ground.
    const Coordinate from{40, 116};
    const MapPoint a = mapPointForCoordinate(from);
    // Moves 1000 metres' worth of map points along x at 40 degrees; measured back it must come
    // within 3 metres of 1000.
    const MapPoint b{a.x + 1000 * mapPointsPerMetreAtLatitude(40), a.y};
    EXPECT_NEAR(metresBetweenMapPoints(a, b), 1000, 3);
    EXPECT_DOUBLE_EQ(distanceInMetres(from, from), 0);
}

TEST(ProjectionTest, RegionsByDistanceAndTheirMapRectangles) {
    const CoordinateRegion phone = CoordinateRegion::withDistance({40, 116.4}, 600, 600);
    // The latitude span is the metres divided by the test's metres-per-degree constant; the
    // longitude span is that divided by the cosine of the latitude, so at 40 degrees it is about
    // 1.31 times as wide.
    EXPECT_NEAR(phone.span.latitudeDelta, 600 / 111319.49, 1e-7);
    EXPECT_NEAR(phone.span.longitudeDelta, phone.span.latitudeDelta / std::cos(40 * std::numbers::pi / 180),
                1e-7);

    const CoordinateRegion watch{{39.908692, 116.397477}, {0.006, 0.006}};
    const MapRect rect = mapRectForCoordinateRegion(watch);
    // Width is linear in longitude: 0.006 of 360 degrees of the world.
    EXPECT_NEAR(rect.size.width, 0.006 / 360 * kWorldSize, 1e-6);
    EXPECT_GT(rect.size.height, rect.size.width) << "Mercator stretches latitudes away from the equator";
    const CoordinateRegion back = coordinateRegionForMapRect(rect);
    EXPECT_NEAR(back.span.latitudeDelta, 0.006, 1e-9);
    EXPECT_NEAR(back.span.longitudeDelta, 0.006, 1e-12);
    EXPECT_NEAR(back.center.latitude, watch.center.latitude, 1e-6);
    EXPECT_NEAR(back.center.longitude, watch.center.longitude, 1e-9);
}

TEST(ProjectionTest, RegionsKnowWhatIsInsideAndWhatIsValid) {
    // Covers latitudes -2 to 2 and longitudes 177 to 181, which is -179 after wrapping. So
    // 1.9,-179 is inside, 2.1 is beyond the north edge, and -176 is beyond the east edge.
    const CoordinateRegion acrossTheAntimeridian{{0, 179}, {4, 4}};
    EXPECT_TRUE(acrossTheAntimeridian.contains({1.9, -179}));
    EXPECT_FALSE(acrossTheAntimeridian.contains({2.1, -179}));
    EXPECT_FALSE(acrossTheAntimeridian.contains({0, -176}));
    // A search region that spans more than the earth holds everything.
    EXPECT_TRUE(CoordinateRegion::withDistance({39.9, 116.4}, 5e13, 5e14).contains({-45, -70}));

    struct Case {
        CoordinateRegion region;
        bool valid;
    };
    // A centre exactly on 90,180 with a zero span is valid; a latitude beyond 90, a longitude
    // beyond 180, a negative span, a NaN centre or an infinite span is not.
    const Case cases[] = {
        {{{39.9, 116.4}, {0.006, 0.006}}, true},
        {{{90, 180}, {0, 0}}, true},
        {{{95.5, 116.4}, {0.006, 0.006}}, false},
        {{{0, 181}, {1, 1}}, false},
        {{{0, 0}, {-1, 1}}, false},
        {{{NAN, 0}, {1, 1}}, false},
        {{{0, 0}, {1, INFINITY}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.region.isValid(), c.valid)
            << c.region.center.latitude << "," << c.region.center.longitude;
    }
}

TEST(ProjectionTest, AViewportPlacesPointsOnTheCopyOfTheWorldNearestItsCentre) {
    // 320 points showing 3.2 degrees of longitude centred on the antimeridian.
    const double width = 3.2 / 360 * kWorldSize;
    const MapViewport viewport({{kWorldSize - width / 2, kHalf - width / 2}, {width, width}}, {320, 320});
    EXPECT_NEAR(viewport.mapPointsPerPoint(), width / 320, 1e-9);
    // -179 is one degree east of the antimeridian, 100 points right of the centre at 160, so it
    // lands at 260 on the copy of the world nearest the centre.
    const gfx::Point east = viewport.pointForCoordinate({0, -179});
    EXPECT_NEAR(east.x, 260, 1e-6);
    EXPECT_NEAR(east.y, 160, 1e-6);
    // 179 is one degree west, 100 points left of the centre, so it lands at 60.
    const gfx::Point west = viewport.pointForCoordinate({0, 179});
    EXPECT_NEAR(west.x, 60, 1e-6);
    const Coordinate back = viewport.coordinateForPoint({260, 160});
    EXPECT_NEAR(back.longitude, -179, 1e-9);
    EXPECT_NEAR(back.latitude, 0, 1e-9);

    // A default viewport is empty and maps every coordinate to the origin.
    const MapViewport empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.pointForCoordinate({10, 10}), (gfx::Point{0, 0}));
}

} // namespace
} // namespace map
