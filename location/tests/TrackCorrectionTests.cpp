#include "location/DistanceInMeters.h"
#include "location/HistoryPoint.h"
#include "location/NearestAnchorIndex.h"
#include "location/TrackCorrection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

namespace {

// Metres to degrees of latitude on the distance's sphere.
constexpr double kDegreesPerMetre = 180 / (3.1415926 * 6378137);

HistoryPoint at(double latitude, double longitude, int type = 1) {
    HistoryPoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.locationType = type;
    return point;
}

HistoryPoint north(const HistoryPoint& from, double metres, int type) {
    return at(from.latitude + metres * kDegreesPerMetre, from.longitude, type);
}

TEST(DistanceInMeters, GreatCircleDistancesNorthSouthAndOnTheEquator) {
    struct Row {
        const char* name;
        double lat1, lng1, lat2, lng2;
        double metres;
        double tolerance;
    };
    for (const Row& row : {
             Row{"a hundredth of a degree east at 22.5 N", 22.5, 114, 22.5, 114.01, 1028.46, 0.01},
             Row{"a point to itself", 22.5431, 114.0579, 22.5431, 114.0579, 0, 0},
             Row{"a point to itself in the south", -33.9, 151.2, -33.9, 151.2, 0, 0},
             Row{"a hundredth of a degree east at 33.9 S", -33.9, 151.2, -33.9, 151.21, 924.0, 0.5},
             Row{"half a degree along the equator", 0, 10, 0, 10.5, 55660, 5},
             Row{"across the equator", -0.005, 20, 0.005, 20, 1113.2, 0.5},
             Row{"a negative longitude is the same direction", 10, -170, 10, 190, 0, 0.01},
         }) {
        EXPECT_NEAR(distanceInMeters(row.lat1, row.lng1, row.lat2, row.lng2), row.metres, row.tolerance)
            << row.name;
    }
    const double there = distanceInMeters(-33.9, 151.2, -33.9, 151.21);
    EXPECT_NEAR(there, distanceInMeters(33.9, 151.2, 33.9, 151.21), 1e-3) << "both hemispheres measure alike";
}

TEST(HistoryPoint, ReadsTheRepliesTextsAndTheMark) {
    const auto plain = HistoryPoint::fromReply(
        nlohmann::json{{"Latitude", "22.5"}, {"Longitude", "114.1"}, {"LocationType", "2"}, {"Time", "t"}});
    EXPECT_EQ(plain.latitude, 22.5);
    EXPECT_FALSE(plain.marked);
    EXPECT_EQ(plain.locationType, 2);
    EXPECT_EQ(plain.time, "t");
    const auto marked = HistoryPoint::fromReply(nlohmann::json{{"Latitude", "112.5"}, {"Longitude", 114}});
    EXPECT_TRUE(marked.marked);
    EXPECT_DOUBLE_EQ(marked.latitude, 22.5);
    EXPECT_EQ(marked.locationType, 0);
    const auto empty = HistoryPoint::fromReply(nlohmann::json{{"Latitude", "x"}});
    EXPECT_EQ(empty.latitude, 0);
}

TEST(FilterTrack, ASpikeMovesToTheMiddleOfItsNeighboursAndTheNextStepSeesIt) {
    const HistoryPoint origin = at(22.5, 114);
    struct Row {
        const char* name;
        std::vector<HistoryPoint> track;
        std::vector<double> latitudes; // after the filter
    };
    const HistoryPoint far = north(origin, 3000, 1);
    const HistoryPoint near = north(origin, 100, 1);
    // Point 1 moves to the middle of points 0 and 2; measured from there, point 2 is a spike too
    // (2000 m from it, its neighbours 500 m apart), though not from point 1 as received.
    const HistoryPoint spike = north(origin, 10000, 1), second = north(origin, 4000, 1),
                       after = north(origin, 2500, 1);
    const double middle = (origin.latitude + second.latitude) / 2;
    const std::vector<Row> rows = {
        {"the next step measures from the moved point",
         {origin, spike, second, after},
         {origin.latitude, middle, (middle + after.latitude) / 2, after.latitude}},
        {"a spike between two close points",
         {origin, far, near, near},
         {origin.latitude, (origin.latitude + near.latitude) / 2, near.latitude, near.latitude}},
        {"a point 800 m away is no spike",
         {origin, north(origin, 799, 1), near},
         {origin.latitude, north(origin, 799, 1).latitude, near.latitude}},
        {"far but its neighbours far apart too",
         {origin, far, north(origin, 2000, 1)},
         {origin.latitude, far.latitude, north(origin, 2000, 1).latitude}},
        {"neighbours at one place (b = 0)",
         {origin, far, origin},
         {origin.latitude, far.latitude, origin.latitude}},
    };
    for (const Row& row : rows) {
        auto track = row.track;
        TrackCorrection::filterTrack(track);
        ASSERT_EQ(track.size(), row.latitudes.size()) << row.name;
        for (std::size_t i = 0; i < track.size(); ++i)
            EXPECT_NEAR(track[i].latitude, row.latitudes[i], 1e-12) << row.name << " point " << i;
    }
}

TEST(CoordinateOptimization, EightPointsWithOneFarPointTakeTheRunsMean) {
    const HistoryPoint origin = at(22.5, 114);
    std::vector<HistoryPoint> track;
    for (int i = 0; i < 8; ++i)
        track.push_back(i == 4 ? north(origin, 5000, 1) : north(origin, 10.0 * i, 1));
    const HistoryPoint last = track[7];
    double latitudes = 0, longitudes = 0;
    for (int i = 0; i < 7; ++i) {
        latitudes += track[i].latitude;
        longitudes += track[i].longitude;
    }
    TrackCorrection::coordinateOptimization(track);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(track[i].latitude, latitudes / 7, 1e-12) << i;
        EXPECT_NEAR(track[i].longitude, longitudes / 7, 1e-12) << i;
    }
    EXPECT_EQ(track[7].latitude, last.latitude);
}

TEST(CoordinateOptimization, AMarkedPointCountsAtItsTruePlaceAndStaysMarked) {
    const HistoryPoint origin = at(22.5, 114);
    std::vector<HistoryPoint> track = {origin, north(origin, 20, 1), north(origin, 40, 1),
                                       north(origin, 60, 1), north(origin, 80, 1)};
    track[2].marked = true; // received as its latitude + 90
    TrackCorrection::coordinateOptimization(track);
    EXPECT_LT(distanceInMeters(track[0], origin), 50) << "the mark does not drag the cluster north";
    EXPECT_TRUE(track[2].marked);
    EXPECT_FALSE(track[1].marked);
}

TEST(CoordinateOptimizationLbs, FiveLbsPointsAfterAStaySnapToTheFixAfterIt) {
    const HistoryPoint stay = at(22.5, 114, 2);
    const HistoryPoint after = north(stay, 300, 2);
    std::vector<HistoryPoint> track = {stay, stay, stay, after, north(stay, 350, 2), north(stay, 5000, 2)};
    TrackCorrection::coordinateOptimizationLbs(track);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(track[i].samePosition(after))
            << "point " << i << " is within 400 m of the fix after the stay";
    EXPECT_FALSE(track[5].samePosition(after));
}

TEST(CoordinateOptimizationLbs, LbsFixesSnapToTheFirstGpsOrWifiFixWithinReach) {
    const HistoryPoint gps = at(22.5, 114, 1);
    const HistoryPoint wifi = north(gps, 250, 3);
    // Point 5 lies within 400 m of both anchors: the first in the track's order wins.
    std::vector<HistoryPoint> track = {gps,
                                       gps,
                                       wifi,
                                       north(gps, 900, 1),
                                       north(gps, 2000, 2),
                                       north(gps, 200, 2),
                                       north(gps, 3000, 1),
                                       north(gps, 3000, 1)};
    TrackCorrection::coordinateOptimizationLbs(track);
    EXPECT_TRUE(track[5].samePosition(gps));
    EXPECT_FALSE(track[4].samePosition(gps)) << "nothing within 400 m";
    EXPECT_TRUE(track[2].samePosition(wifi)) << "anchors themselves stay";
}

TEST(CoordinateOptimizationLbs, AFarLbsFixBetweenTwoClosePointsTakesItsPredecessorsPosition) {
    const HistoryPoint origin = at(22.5, 114, 1);
    struct Row {
        const char* name;
        std::vector<HistoryPoint> track;
        std::size_t moved;
        std::size_t from;
    };
    const std::vector<Row> rows = {
        {"a jump in the middle",
         {north(origin, 5000, 1), origin, north(origin, 1500, 2), north(origin, 100, 1),
          north(origin, 200, 1), north(origin, 5000, 1)},
         2,
         1},
        // At i = 0 the rule rewrites point 1 from point 0 (point 0 is the far LBS fix).
        {"a jump at the start",
         {north(origin, 1500, 2), origin, north(origin, 1500, 1), north(origin, 9000, 1)},
         1,
         0},
    };
    for (const Row& row : rows) {
        auto track = row.track;
        TrackCorrection::coordinateOptimizationLbs(track);
        EXPECT_TRUE(track[row.moved].samePosition(row.track[row.from])) << row.name;
    }
}

// The snapping pass as the rule states it, every anchor list scanned for every LBS point.
void literalSnap(std::vector<HistoryPoint>& track, const std::vector<std::size_t>& anchors) {
    for (auto& point : track) {
        if (point.isAnchorType())
            continue;
        for (const std::size_t anchor : anchors) {
            if (distanceInMeters(track[anchor], point) <= 400) {
                point.moveTo(track[anchor]);
                break;
            }
        }
    }
}

TEST(NearestAnchorIndex, FindsWhatAScanOfTheWholeListFinds) {
    std::mt19937 random(7);
    for (const double latitude : {22.5, -33.9, 0.0, 60.0, 84.0}) {
        for (const auto& [longitude, spread] : {std::pair{114.0, 0.02}, std::pair{179.999, 0.02},
                                                std::pair{-0.001, 0.02}, std::pair{114.0, 0.004}}) {
            std::uniform_real_distribution<double> offset(-spread, spread);
            std::uniform_int_distribution<int> type(1, 3);
            std::vector<HistoryPoint> track;
            for (int i = 0; i < 400; ++i)
                track.push_back(at(latitude + offset(random), longitude + offset(random), type(random)));
            std::vector<std::size_t> anchors;
            for (std::size_t i = 0; i < track.size(); i += 3)
                anchors.push_back(i);
            auto literal = track;
            literalSnap(literal, anchors);
            auto indexed = track;
            NearestAnchorIndex index(indexed, anchors);
            std::vector<std::size_t> position(indexed.size(), indexed.size());
            for (std::size_t p = 0; p < anchors.size(); ++p)
                position[anchors[p]] = p;
            for (std::size_t i = 0; i < indexed.size(); ++i) {
                if (indexed[i].isAnchorType())
                    continue;
                if (const auto anchor = index.firstWithin(indexed[i], 400)) {
                    indexed[i].moveTo(indexed[*anchor]);
                    if (position[i] != indexed.size())
                        index.moved(position[i]);
                }
            }
            for (std::size_t i = 0; i < track.size(); ++i)
                ASSERT_TRUE(literal[i].samePosition(indexed[i]))
                    << latitude << "," << longitude << " point " << i;
        }
    }
}

TEST(CorrectTrack, ThreePointsStayAsReceivedAndFourAreCorrected) {
    const HistoryPoint origin = at(22.5, 114, 1);
    std::vector<HistoryPoint> three = {origin, north(origin, 3000, 1), north(origin, 50, 1)};
    const auto received = three;
    TrackCorrection::correctTrack(three, true);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(three[i].samePosition(received[i]));
    std::vector<HistoryPoint> four = {origin, north(origin, 3000, 1), north(origin, 50, 1),
                                      north(origin, 60, 1)};
    TrackCorrection::correctTrack(four, true);
    EXPECT_LT(distanceInMeters(four[1], origin), 100) << "the spike was filtered";
}

} // namespace
