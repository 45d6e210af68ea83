#pragma once

#include "location/HistoryPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Answers, for a position, the first anchor of a list (in the list's order) within a distance,
// without scanning the whole list: the anchors sit in cells of a latitude/longitude grid, and only
// the cells that can hold a close anchor are looked at. The anchors are points of a track, read
// where they stand; one that a correction moves is told with moved().
class NearestAnchorIndex {
public:
    // The reach is at most kMaxReachMetres; the anchors are indices into the track.
    static constexpr double kMaxReachMetres = 400;

    NearestAnchorIndex(const std::vector<HistoryPoint>& track, std::vector<std::size_t> anchors);

    // The track index of the first anchor within the reach (at most reachMetres away).
    std::optional<std::size_t> firstWithin(const HistoryPoint& point, double reachMetres) const;
    // The anchor at this place of the list has moved to where its track point now stands.
    void moved(std::size_t listPosition);
    bool empty() const { return anchors_.empty(); }

private:
    using CellKey = std::int64_t;

    std::optional<CellKey> cellOf(const HistoryPoint& point) const;
    void insert(std::size_t listPosition);
    void erase(std::size_t listPosition);

    const std::vector<HistoryPoint>& track_;
    std::vector<std::size_t> anchors_;
    std::vector<std::optional<CellKey>> cellOfAnchor_;
    std::unordered_map<CellKey, std::vector<std::size_t>> cells_; // list positions, ascending
    std::vector<std::size_t> outside_; // anchors with no cell (beyond the poles' bands), ascending
};
