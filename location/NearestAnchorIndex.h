#pragma once

#include "location/DistanceInMeters.h"
#include "location/HistoryPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Answers, for a position, the first anchor of a list (in the list's order) within a reach, without
// scanning the list. The anchors are points on the distance's sphere, kept in cubes of space twice as
// wide as the reach, so that a query looks into at most eight; in each cube its anchors stay in list
// order under a tree of boxes, each bounding a run of them. A query walks a cube's tree from its first
// run on: a box beyond reach is passed over whole, a box within reach answers with its first anchor,
// and single anchors are measured only in boxes the reach's edge crosses. Fixes that follow one
// another on a day lie close together, so the boxes stay small and the walk short however crowded
// the day. The anchors are track points read where they stand; one that moves is removed.
class NearestAnchorIndex {
public:
    // The anchors are indices into the track; the index reads both where they are.
    NearestAnchorIndex(const std::vector<HistoryPoint>& track, const std::vector<std::size_t>& anchors,
                       double reachMetres);

    // The track index of the first anchor within the reach (distanceInMeters at most reachMetres).
    std::optional<std::size_t> firstWithin(const HistoryPoint& point) const;
    // The anchor at this place of the list is no candidate any more.
    void remove(std::size_t listPosition);

private:
    // Anchors bounded by one leaf box.
    static constexpr std::uint32_t kRun = 8;
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Box {
        SpherePoint low, high;
    };
    // A box over a run of a cube's anchors: where the run starts in the cube and how many of the
    // anchors under it are still candidates.
    struct Node {
        Box box;
        std::uint32_t first;
        std::uint32_t live;
    };
    // A cube's anchors (a stretch of the order) and its tree, a complete binary tree over `leaves`
    // runs: node 1 the root, node h with children 2h and 2h + 1, the leaves from `leaves` on.
    struct Cube {
        std::uint32_t firstInOrder = 0;
        std::uint32_t anchors = 0;
        std::uint32_t firstNode = 0;
        std::uint32_t leaves = 0;
    };

    std::uint64_t keyOf(std::int64_t x, std::int64_t y, std::int64_t z) const;
    std::int64_t cellOf(double coordinate) const;
    void buildTree(const Cube& cube);
    void search(const Cube& cube, const SpherePoint& at, const HistoryPoint& point,
                std::uint32_t& best) const;
    std::uint32_t firstLive(const Cube& cube, std::uint32_t node) const;

    const std::vector<HistoryPoint>& track_;
    const std::vector<std::size_t>& anchors_;
    double reach_;
    double surelyWithin_; // a squared chord up to which every anchor is within reach, rounding aside
    double surelyBeyond_; // and past which none is
    double chordReach_;
    double cubeSide_;
    std::vector<SpherePoint> points_;    // by list position
    std::vector<char> live_;             // by list position
    std::vector<std::uint32_t> order_;   // list positions, cube by cube, each cube's in list order
    std::vector<std::uint32_t> inOrder_; // by list position: its place in the order, or kNone for an
                                         // anchor at no point (not finite)
    std::vector<Node> nodes_;
    std::vector<Cube> cubes_;
    std::unordered_map<std::uint64_t, std::uint32_t> cubeOfKey_;
};
