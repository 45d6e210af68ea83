#include "location/NearestAnchorIndex.h"

#include "location/DistanceInMeters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Cells about a quarter of the reach: a query looks at the cells the reach's square covers, and
// scans beyond a cell's first anchor only in cells the reach's edge crosses, so dense days stay
// cheap.
constexpr double kCellDegrees = 0.001;
constexpr std::int64_t kColumns = 360000; // 360 / kCellDegrees
// Degrees of latitude per metre on the sphere the distance uses, with a margin.
constexpr double kDegreesPerMetre = 1.1 * 180 / (std::numbers::pi * 6378137);
constexpr double kMetresPerDegree = std::numbers::pi * 6378137 / 180;
constexpr double kBoundMargin = 0.9;
// Nearer the poles the columns narrow too much to be worth it: such anchors are scanned directly.
constexpr double kPolarBand = 80;

std::int64_t rowOf(double latitude) {
    return static_cast<std::int64_t>(std::floor(latitude / kCellDegrees));
}

std::int64_t columnOf(double longitude) {
    const double wrapped = longitude - 360 * std::floor(longitude / 360);
    return std::min(kColumns - 1, static_cast<std::int64_t>(wrapped / kCellDegrees));
}

std::int64_t keyOf(std::int64_t row, std::int64_t column) {
    return row * kColumns + column;
}

bool inGrid(const HistoryPoint& point) {
    return std::isfinite(point.latitude) && std::isfinite(point.longitude) &&
           std::abs(point.latitude) < kPolarBand && std::abs(point.longitude) <= 720;
}

} // namespace

NearestAnchorIndex::NearestAnchorIndex(const std::vector<HistoryPoint>& track,
                                       std::vector<std::size_t> anchors)
    : track_(track), anchors_(std::move(anchors)), cellOfAnchor_(anchors_.size()) {
    for (std::size_t position = 0; position < anchors_.size(); ++position)
        insert(position);
}

std::optional<NearestAnchorIndex::CellKey> NearestAnchorIndex::cellOf(const HistoryPoint& point) const {
    if (!inGrid(point))
        return std::nullopt;
    return keyOf(rowOf(point.latitude), columnOf(point.longitude));
}

void NearestAnchorIndex::insert(std::size_t listPosition) {
    const auto key = cellOf(track_[anchors_[listPosition]]);
    cellOfAnchor_[listPosition] = key;
    auto& bucket = key ? cells_[*key] : outside_;
    bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), listPosition), listPosition);
}

void NearestAnchorIndex::erase(std::size_t listPosition) {
    const auto key = cellOfAnchor_[listPosition];
    auto& bucket = key ? cells_[*key] : outside_;
    const auto found = std::lower_bound(bucket.begin(), bucket.end(), listPosition);
    if (found != bucket.end() && *found == listPosition)
        bucket.erase(found);
}

void NearestAnchorIndex::moved(std::size_t listPosition) {
    const auto key = cellOf(track_[anchors_[listPosition]]);
    if (key == cellOfAnchor_[listPosition])
        return;
    erase(listPosition);
    insert(listPosition);
}

std::optional<std::size_t> NearestAnchorIndex::firstWithin(const HistoryPoint& point,
                                                           double reachMetres) const {
    std::optional<std::size_t> best;
    // Within the grid's band, a cheap lower bound of the distance (on the band's narrowest parallel,
    // with a margin) rules most far anchors out before the exact distance is worked out.
    double narrowing = 0;
    const auto clearlyBeyond = [&](const HistoryPoint& anchor) {
        if (narrowing <= 0)
            return false;
        double longitudeGap = std::fmod(std::abs(anchor.longitude - point.longitude), 360.0);
        longitudeGap = std::min(longitudeGap, 360.0 - longitudeGap);
        const double latitudeGap = std::abs(anchor.latitude - point.latitude);
        return kBoundMargin * kMetresPerDegree * std::hypot(latitudeGap, longitudeGap * narrowing) > reachMetres;
    };
    const auto consider = [&](const std::vector<std::size_t>& bucket) {
        for (const std::size_t position : bucket) {
            if (best && position >= *best)
                return; // the bucket is ascending
            const HistoryPoint& anchor = track_[anchors_[position]];
            if (!clearlyBeyond(anchor) && distanceInMeters(anchor, point) <= reachMetres) {
                best = position;
                return;
            }
        }
    };
    consider(outside_);
    if (!inGrid(point) || reachMetres > kMaxReachMetres) {
        for (const auto& [key, bucket] : cells_)
            consider(bucket);
    } else {
        const double reachDegrees = reachMetres * kDegreesPerMetre;
        const std::int64_t firstRow = rowOf(point.latitude - reachDegrees);
        const std::int64_t lastRow = rowOf(point.latitude + reachDegrees);
        const double widest = std::min(89.9, std::abs(point.latitude) + reachDegrees + kCellDegrees);
        narrowing = std::cos(widest * std::numbers::pi / 180);
        const double reachColumns = reachDegrees / narrowing / kCellDegrees;
        const std::int64_t spread = static_cast<std::int64_t>(std::ceil(reachColumns)) + 1;
        const std::int64_t column = columnOf(point.longitude);
        const double longitude = point.longitude - 360 * std::floor(point.longitude / 360);
        // The cells that can hold an anchor within reach, nearest first, so that the first anchor
        // found early bounds the scan of the others.
        std::vector<std::pair<double, const std::vector<std::size_t>*>> nearby;
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            const double south = static_cast<double>(row) * kCellDegrees;
            const double latitudeGap = std::max({0.0, south - point.latitude, point.latitude - south - kCellDegrees});
            for (std::int64_t step = -spread; step <= spread; ++step) {
                const std::int64_t wrapped = ((column + step) % kColumns + kColumns) % kColumns;
                const auto found = cells_.find(keyOf(row, wrapped));
                if (found == cells_.end() || found->second.empty())
                    continue;
                const double west = static_cast<double>(column + step) * kCellDegrees;
                const double longitudeGap = std::max({0.0, west - longitude, longitude - west - kCellDegrees});
                // A lower bound of the distance to the cell (its nearest edge, on the narrowest
                // parallel, with a margin).
                const double bound = kBoundMargin * kMetresPerDegree * std::hypot(latitudeGap, longitudeGap * narrowing);
                if (bound <= reachMetres)
                    nearby.emplace_back(bound, &found->second);
            }
        }
        std::sort(nearby.begin(), nearby.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [bound, bucket] : nearby)
            consider(*bucket);
    }
    if (!best)
        return std::nullopt;
    return anchors_[*best];
}
