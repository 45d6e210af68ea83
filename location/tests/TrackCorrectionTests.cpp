/*
 * Tests the track-correction code: the distance function, reading a history point from a reply,
 * the spike filter, run averaging, the cell-tower (LBS) correction, and the whole correction on
 * short and longer tracks. The LBS correction is checked two ways. Small hand-made tracks have
 * traced outcomes. Seeded random days are compared against literalLbs, a restatement of its four
 * passes that scans every anchor for every point; they cover wrapped longitudes, the poles, stays,
 * spikes and ties at 400 m. NearestAnchorIndex is checked the same way against scannedFirstWithin,
 * before and after anchors are removed.
 */
#include "location/DistanceInMeters.h"
#include "location/HistoryPoint.h"
#include "location/NearestAnchorIndex.h"
#include "location/TrackCorrection.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Metres to degrees of latitude on the distance's sphere.
constexpr double kDegreesPerMetre = 180 / (3.1415926 * 6378137);

// The type defaults to 1, which the LBS code treats as an anchor type.
HistoryPoint at(double latitude, double longitude, int type = 1) {
    HistoryPoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.locationType = type;
    return point;
}

// Only the latitude moves: 3000 m adds about 0.02695 degrees.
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
             // A longitude of -170 and one of 190 name the same meridian, so that row expects zero
             // metres.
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
    // A latitude of 112.5 is read as marked with 90 taken off, giving 22.5. A numeric longitude is
    // accepted, and a missing LocationType reads as 0.
    const auto marked = HistoryPoint::fromReply(nlohmann::json{{"Latitude", "112.5"}, {"Longitude", 114}});
    EXPECT_TRUE(marked.marked);
    EXPECT_DOUBLE_EQ(marked.latitude, 22.5);
    EXPECT_EQ(marked.locationType, 0);
    // Latitude text that does not parse reads as 0.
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
    // Point 1, at 10000 m, moves to the middle of 0 m and 4000 m, which is 2000 m. Point 2, at
    // 4000 m, then sits between 2000 m and 2500 m and moves to 2250 m.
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
        // The filter works in place and keeps the track's length.
        TrackCorrection::filterTrack(track);
        ASSERT_EQ(track.size(), row.latitudes.size()) << row.name;
        for (std::size_t i = 0; i < track.size(); ++i)
            EXPECT_NEAR(track[i].latitude, row.latitudes[i], 1e-12) << row.name << " point " << i;
    }
}

TEST(CoordinateOptimization, EightPointsWithOneFarPointTakeTheRunsMean) {
    const HistoryPoint origin = at(22.5, 114);
    std::vector<HistoryPoint> track;
    // Points are spaced 10 m apart, except point 4, which is 5000 m north.
    for (int i = 0; i < 8; ++i)
        track.push_back(i == 4 ? north(origin, 5000, 1) : north(origin, 10.0 * i, 1));
    const HistoryPoint last = track[7];
    double latitudes = 0, longitudes = 0;
    // The expected mean includes point 4, so the far point is averaged in, not dropped:
    // (0+10+20+30+5000+50+60)/7 is about 738.6 m north. Point 7 is left alone.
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
    // The points span 80 m, and afterwards the first lies within 50 m of the origin.
    EXPECT_LT(distanceInMeters(track[0], origin), 50) << "the mark does not drag the cluster north";
    EXPECT_TRUE(track[2].marked);
    EXPECT_FALSE(track[1].marked);
}

TEST(CoordinateOptimizationLbs, FiveLbsPointsAfterAStaySnapToTheFixAfterIt) {
    const HistoryPoint stay = at(22.5, 114, 2);
    const HistoryPoint after = north(stay, 300, 2);
    // Traced as in literalLbs: points 0 to 2 repeat, so point 3 follows a stay and becomes an
    // anchor. The stay points (300 m away), point 3 itself and the 350 m fix (50 m away) snap to
    // it; the 5000 m fix does not.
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

// The first anchor of the list within 400 m as the rule states it: the whole list scanned.
std::optional<std::size_t> scannedFirstWithin(const std::vector<HistoryPoint>& track,
                                              const std::vector<std::size_t>& anchors,
                                              const std::vector<bool>& removed, const HistoryPoint& point) {
    // This returns the anchor's track index, not its place in the list. removed is indexed by list
    // position, and exactly 400 m counts as within reach.
    for (std::size_t position = 0; position < anchors.size(); ++position) {
        if (!removed[position] && distanceInMeters(track[anchors[position]], point) <= 400)
            return anchors[position];
    }
    return std::nullopt;
}

// The cell-tower correction's four passes as the rule states them, every anchor list scanned for
// every LBS point.
void literalLbs(std::vector<HistoryPoint>& track) {
    const std::size_t n = track.size();
    std::vector<std::size_t> a, b;
    int s = 0;
    // Only points 1 to n-2 are classified. A GPS or WIFI fix joins anchor list a and resets the
    // run. An LBS fix equal to its predecessor extends the run, and the first differing fix after
    // at least two repeats joins list b.
    for (std::size_t i = 0; i + 2 < n; ++i) {
        const HistoryPoint& x = track[i + 1];
        if (x.locationType == 1 || x.locationType == 3) {
            a.push_back(i + 1);
            s = 0;
        } else if (x.latitude == track[i].latitude && x.longitude == track[i].longitude) {
            ++s;
        } else {
            if (s >= 2)
                b.push_back(i + 1);
            s = 0;
        }
    }
    // List a is applied before list b, and both read track[anchor] at the time of use, so b
    // anchors already moved by the a pass lend their new positions.
    for (const auto* anchors : {&a, &b}) {
        for (auto& point : track) {
            if (point.locationType == 1 || point.locationType == 3)
                continue;
            for (const std::size_t anchor : *anchors) {
                if (distanceInMeters(track[anchor], point) <= 400) {
                    point.moveTo(track[anchor]);
                    break;
                }
            }
        }
    }
    // The last pass moves a far non-anchor fix back to its predecessor when that predecessor and
    // the next point are within 400 m of each other. At the start, point 1 is rewritten from point
    // 0 instead.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (track[i].isAnchorType() || distanceInMeters(track[i], track[i + 1]) <= 400)
            continue;
        if (i >= 1 && distanceInMeters(track[i - 1], track[i + 1]) <= 400)
            track[i].moveTo(track[i - 1]);
        else if (i == 0 && distanceInMeters(track[0], track[2]) <= 400)
            track[1].moveTo(track[0]);
    }
}

// Fixes scattered over a square, of any type, some of them repeated to make stays.
std::vector<HistoryPoint> scatteredDay(std::mt19937& random, double latitude, double longitude, double spread,
                                       std::size_t n) {
    std::uniform_real_distribution<double> offset(-spread, spread);
    std::uniform_int_distribution<int> type(1, 3);
    std::uniform_int_distribution<int> repeat(0, 9);
    std::vector<HistoryPoint> track;
    while (track.size() < n) {
        const HistoryPoint point = at(latitude + offset(random), longitude + offset(random), type(random));
        // One LBS fix in ten is written three times, so the run counter reaches two and a stay
        // anchor follows.
        const int copies = point.locationType == 2 && repeat(random) == 0 ? 3 : 1;
        for (int copy = 0; copy < copies && track.size() < n; ++copy)
            track.push_back(point);
    }
    return track;
}

// A day that circles one area: laps of a loop some 2 km across, each fix a few metres off the
// line, GPS, LBS and WIFI fixes mixed, stays of repeated LBS fixes and now and then a spike. The
// more fixes, the more crowded the loop.
std::vector<HistoryPoint> circlingDay(std::mt19937& random, std::size_t n, int laps) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<HistoryPoint> track(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each lap is a circle 0.01 degrees (about 1.1 km) in radius. The noise added below is
        // within 0.00015 degrees either way.
        const double angle = 6.283185307 * laps * static_cast<double>(i) / static_cast<double>(n);
        HistoryPoint& point = track[i];
        point.latitude = 22.5431 + 0.01 * std::sin(angle) + 0.0003 * (unit(random) - 0.5);
        point.longitude = 114.0579 + 0.01 * (1 - std::cos(angle)) + 0.0003 * (unit(random) - 0.5);
        const double kind = unit(random);
        point.locationType = kind < 0.6 ? 1 : kind < 0.85 ? 2 : 3;
        // About 30% of LBS fixes turn the three fixes before them into LBS copies of the first of
        // those three, which makes a stay.
        if (point.locationType == 2 && i >= 3 && unit(random) < 0.3) {
            for (std::size_t back = 1; back <= 3; ++back) {
                track[i - back].locationType = 2;
                track[i - back].moveTo(track[i - 3]);
            }
        }
        // About one fix in a hundred jumps 0.03 degrees (about 3.3 km) north as a spike.
        if (unit(random) < 0.01)
            point.latitude += 0.03;
    }
    return track;
}

// Positions 400 m from the origin give or take a few hundredths of a millimetre, due north and due
// south: the last latitude whose distance from the origin rounds to at most 400 m, the first beyond,
// and latitudes around them in steps of a hundredth of a millimetre.
std::vector<HistoryPoint> atTheReach(const HistoryPoint& origin, int type) {
    std::vector<HistoryPoint> points;
    for (const double direction : {1.0, -1.0}) {
        double within = origin.latitude, beyond = origin.latitude + direction * 0.01;
        // The bisection runs until within and beyond are adjacent doubles, so within is the last
        // latitude at or inside 400 m and beyond the first outside it.
        while (std::nextafter(within, beyond) != beyond) {
            const double middle = within + (beyond - within) / 2;
            (distanceInMeters(origin, at(middle, origin.longitude)) <= 400 ? within : beyond) = middle;
        }
        points.push_back(at(within, origin.longitude, type));
        points.push_back(at(beyond, origin.longitude, type));
        // The steps run from -5 to +5 hundredths of a millimetre around the edge, 13 points per
        // direction in all.
        for (int step = -5; step <= 5; ++step)
            points.push_back(at(within + direction * step * 1e-5 * kDegreesPerMetre, origin.longitude, type));
    }
    return points;
}

// Ties: GPS fixes on the reach's edge from an origin, repeated, and LBS fixes at the origin and at
// a few metres from it, in an order that puts fixes beyond the edge first.
std::vector<HistoryPoint> dayOfTies(std::mt19937& random) {
    const HistoryPoint origin = at(22.5431, 114.0579, 2);
    std::vector<HistoryPoint> edge = atTheReach(origin, 1);
    std::vector<HistoryPoint> track;
    // Three rounds of 26 edge points, each followed by the origin and an LBS fix 0, 1 or 2 mm
    // north, give 234 fixes.
    for (int round = 0; round < 3; ++round) {
        std::shuffle(edge.begin(), edge.end(), random);
        for (const HistoryPoint& point : edge) {
            track.push_back(point);
            track.push_back(origin);
            track.push_back(north(origin, 0.001 * round, 2));
        }
    }
    return track;
}

struct Day {
    std::string name;
    std::vector<HistoryPoint> track;
};

TEST(NearestAnchorIndex, FindsWhatAScanOfTheWholeListFinds) {
    std::mt19937 random(7);
    std::vector<Day> days;
    // The latitudes reach 89.99 and the longitudes sit beside 180 and 0, so the index must find
    // anchors across the poles and wrapped longitudes.
    for (const double latitude : {22.5, -33.9, 0.0, 60.0, 84.0, 89.99}) {
        for (const auto& [longitude, spread] : {std::pair{114.0, 0.02}, std::pair{179.999, 0.02},
                                                std::pair{-0.001, 0.02}, std::pair{114.0, 0.004}}) {
            days.push_back({"scattered at " + std::to_string(latitude) + "," + std::to_string(longitude),
                            scatteredDay(random, latitude, longitude, spread, 400)});
        }
    }
    days.push_back({"one lap", circlingDay(random, 3000, 1)});
    days.push_back({"twelve laps", circlingDay(random, 3000, 12)});
    days.push_back({"ties", dayOfTies(random)});
    std::vector<HistoryPoint> unplaced = scatteredDay(random, 22.5, 114, 0.004, 60);
    // NaN, infinity and 1e308 must come out of the index exactly as the plain scan does.
    unplaced[3].latitude = std::nan("");
    unplaced[7].longitude = std::numeric_limits<double>::infinity();
    unplaced[11].latitude = 1e308;
    days.push_back({"positions that are no places", unplaced});

    std::bernoulli_distribution removal(0.2);
    for (const Day& day : days) {
        // Every third fix, in an order of their own: the index takes any list.
        std::vector<std::size_t> anchors;
        for (std::size_t i = 0; i < day.track.size(); i += 3)
            anchors.push_back(i);
        // Shuffling breaks track order, so first within means first in the list.
        std::shuffle(anchors.begin(), anchors.end(), random);
        std::vector<bool> removed(anchors.size(), false);
        NearestAnchorIndex index(day.track, anchors, 400);
        for (const bool afterRemovals : {false, true}) {
            if (afterRemovals) {
                for (std::size_t position = 0; position < anchors.size(); ++position) {
                    if (removal(random)) {
                        removed[position] = true;
                        // remove takes the list position, the same position removed marks for the
                        // scan.
                        index.remove(position);
                    }
                }
            }
            for (std::size_t i = 0; i < day.track.size(); ++i)
                ASSERT_EQ(index.firstWithin(day.track[i]),
                          scannedFirstWithin(day.track, anchors, removed, day.track[i]))
                    << day.name << ", point " << i << (afterRemovals ? ", after removals" : "");
        }
    }
}

TEST(NearestAnchorIndex, TheTiesStraddleTheReach) {
    const HistoryPoint origin = at(22.5431, 114.0579, 2);
    int within = 0, beyond = 0;
    for (const HistoryPoint& point : atTheReach(origin, 1)) {
        const double metres = distanceInMeters(point, origin);
        // Every point lies within a ten-thousandth of a metre of 400 m, and the counts below
        // require more than two on each side.
        EXPECT_NEAR(metres, 400, 1e-4);
        within += metres <= 400;
        beyond += metres > 400;
    }
    EXPECT_GT(within, 2);
    EXPECT_GT(beyond, 2);
}

TEST(CoordinateOptimizationLbs, MovesWhatTheRuleAsStatedMoves) {
    // Fixed seeds give the same days on every run.
    std::mt19937 random(11);
    std::vector<Day> days;
    for (const double latitude : {22.5, -33.9, 60.0})
        for (const double spread : {0.02, 0.004})
            days.push_back({"scattered at " + std::to_string(latitude) + " over " + std::to_string(spread),
                            scatteredDay(random, latitude, 114, spread, 600)});
    days.push_back({"one lap", circlingDay(random, 2000, 1)});
    days.push_back({"eight laps", circlingDay(random, 2000, 8)});
    days.push_back({"ties", dayOfTies(random)});
    for (const Day& day : days) {
        auto literal = day.track;
        literalLbs(literal);
        auto corrected = day.track;
        TrackCorrection::coordinateOptimizationLbs(corrected);
        std::size_t moved = 0;
        for (std::size_t i = 0; i < day.track.size(); ++i) {
            ASSERT_TRUE(corrected[i].samePosition(literal[i])) << day.name << ", point " << i;
            moved += !corrected[i].samePosition(day.track[i]);
        }
        // At least one moved fix per day keeps the position comparison from passing on an
        // untouched track.
        EXPECT_GT(moved, 0u) << day.name << " moves fixes";
    }
}

TEST(CorrectTrack, ThreePointsStayAsReceivedAndFourAreCorrected) {
    const HistoryPoint origin = at(22.5, 114, 1);
    std::vector<HistoryPoint> three = {origin, north(origin, 3000, 1), north(origin, 50, 1)};
    const auto received = three;
    // Three points come back as received, even with a 3000 m spike among them.
    TrackCorrection::correctTrack(three, true);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(three[i].samePosition(received[i]));
    std::vector<HistoryPoint> four = {origin, north(origin, 3000, 1), north(origin, 50, 1),
                                      north(origin, 60, 1)};
    TrackCorrection::correctTrack(four, true);
    // With a fourth point the 3000 m spike is corrected to within 100 m of the origin.
    EXPECT_LT(distanceInMeters(four[1], origin), 100) << "the spike was filtered";
}

} // namespace
