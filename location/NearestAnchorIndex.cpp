/*
 * Finds, for a position, the earliest anchor in list order within a reach. Anchors become points
 * on a sphere and are grouped into cubes keyed by their cell coordinates; each cube keeps its
 * anchors in list order under an implicit binary tree of bounding boxes over runs of kRun. The
 * constructor fills points_, cubes_ and order_, then builds every tree. firstWithin visits the few
 * cubes the reach touches and walks each tree in list order, sharing the best position found so
 * far across cubes. remove clears an anchor's live flag and lowers the live counts on its
 * leaf-to-root path; boxes are not shrunk, which only makes them larger than needed.
 */
#include "location/NearestAnchorIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// So far past the reach's edge that rounding in the distance (some hundredths of a millimetre at
// 400 m) cannot carry an anchor across it: nearer the edge than this, the distance itself decides.
double edgeMargin(double reachMetres) {
    // For a 400 m reach: 1e-3 + 400 × 1e-9 = 0.0010004 m.
    return 1e-3 + std::abs(reachMetres) * 1e-9;
}

// Cubes no narrower, so that a cube's coordinates (within the sphere's radius of the centre, or
// the reach's chord beyond it) fit 21 bits each.
constexpr double kSmallestSide = 8;
// Adding 2^20 moves cells −2^20 to 2^20 − 1 into 0 to 2^21 − 1 before masking.
constexpr std::int64_t kCoordinateOffset = std::int64_t{1} << 20;
constexpr std::uint64_t kCoordinateMask = (std::uint64_t{1} << 21) - 1;

bool isFinite(const SpherePoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

double squared(double value) {
    return value * value;
}

// The squares of the shortest and of the longest line from a point to a box.
double nearestSquared(const SpherePoint& low, const SpherePoint& high, const SpherePoint& at) {
    // Zero on an axis where the coordinate lies between the faces.
    const auto gap = [](double from, double to, double coordinate) {
        return std::max(0.0, std::max(from - coordinate, coordinate - to));
    };
    return squared(gap(low.x, high.x, at.x)) + squared(gap(low.y, high.y, at.y)) +
           squared(gap(low.z, high.z, at.z));
}

double farthestSquared(const SpherePoint& low, const SpherePoint& high, const SpherePoint& at) {
    // The farther face on each axis.
    const auto span = [](double from, double to, double coordinate) {
        return std::max(coordinate - from, to - coordinate);
    };
    return squared(span(low.x, high.x, at.x)) + squared(span(low.y, high.y, at.y)) +
           squared(span(low.z, high.z, at.z));
}

} // namespace

NearestAnchorIndex::NearestAnchorIndex(const std::vector<HistoryPoint>& track,
                                       const std::vector<std::size_t>& anchors, double reachMetres)
    : track_(track), anchors_(anchors), reach_(reachMetres) {
    const double margin = edgeMargin(reachMetres);
    // A reach no wider than the margin gives −1, which no squared chord reaches, so every
    // candidate near enough is measured by distance.
    surelyWithin_ = reachMetres > margin ? chordSquaredOfDistance(reachMetres - margin) : -1;
    surelyBeyond_ = chordSquaredOfDistance(reachMetres + margin);
    // No chord is longer than the sphere's diameter.
    chordReach_ = std::min(std::sqrt(surelyBeyond_), 2 * kSphereRadius + 1);
    // With the side at least twice the chord reach, a query's span covers at most two cells per
    // axis, hence at most eight cubes.
    cubeSide_ = std::max(2 * chordReach_, kSmallestSide);

    // Every anchor's point and cube (kept in inOrder_ until its place is known), and how many each
    // cube holds. An anchor at no point stays out: any distance to it is NaN, never within reach.
    const std::size_t count = anchors_.size();
    points_.resize(count);
    live_.assign(count, 1);
    inOrder_.assign(count, kNone);
    for (std::size_t position = 0; position < count; ++position) {
        const HistoryPoint& anchor = track_[anchors_[position]];
        const SpherePoint at = pointOnSphere(anchor.latitude, anchor.longitude);
        points_[position] = at;
        if (!isFinite(at))
            continue;
        // Cube numbers follow the order in which each cube's first anchor appears.
        const auto [entry, added] = cubeOfKey_.try_emplace(keyOf(cellOf(at.x), cellOf(at.y), cellOf(at.z)),
                                                           static_cast<std::uint32_t>(cubes_.size()));
        if (added)
            cubes_.emplace_back();
        // The cube number for now; the third loop replaces it with the anchor's place.
        inOrder_[position] = entry->second;
        ++cubes_[entry->second].anchors;
    }
    std::uint32_t placed = 0, nodes = 0;
    for (Cube& cube : cubes_) {
        cube.firstInOrder = placed;
        placed += cube.anchors;
        // For example, 20 anchors make 3 runs, rounded up to 4 leaves, so 8 nodes with index 0
        // unused. A cube always has at least one anchor, so it has at least one leaf.
        cube.leaves = std::bit_ceil((cube.anchors + kRun - 1) / kRun);
        cube.firstNode = nodes;
        nodes += 2 * cube.leaves;
    }
    // Each cube's anchors in list order.
    order_.resize(placed);
    std::vector<std::uint32_t> filled(cubes_.size(), 0);
    for (std::size_t position = 0; position < count; ++position) {
        const std::uint32_t cube = inOrder_[position];
        if (cube == kNone)
            continue;
        // Positions rise through the loop, so each cube's stretch fills in list order.
        inOrder_[position] = cubes_[cube].firstInOrder + filled[cube]++;
        order_[inOrder_[position]] = static_cast<std::uint32_t>(position);
    }
    nodes_.resize(nodes);
    for (const Cube& cube : cubes_)
        buildTree(cube);
}

std::int64_t NearestAnchorIndex::cellOf(double coordinate) const {
    return static_cast<std::int64_t>(std::floor(coordinate / cubeSide_));
}

std::uint64_t NearestAnchorIndex::keyOf(std::int64_t x, std::int64_t y, std::int64_t z) const {
    const auto field = [](std::int64_t cell) {
        return static_cast<std::uint64_t>(cell + kCoordinateOffset) & kCoordinateMask;
    };
    return field(x) << 42 | field(y) << 21 | field(z);
}

void NearestAnchorIndex::buildTree(const Cube& cube) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    Node* tree = nodes_.data() + cube.firstNode;
    const std::uint32_t* order = order_.data() + cube.firstInOrder;
    for (std::uint32_t leaf = 0; leaf < cube.leaves; ++leaf) {
        Node& node = tree[cube.leaves + leaf];
        // Starts as an empty box. Padding leaves past the last run keep it, with live 0, and so
        // never pass the box tests.
        node = {{{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}}, leaf * kRun, 0};
        for (std::uint32_t at = node.first; at < std::min(cube.anchors, node.first + kRun); ++at) {
            const SpherePoint& point = points_[order[at]];
            node.box.low = {std::min(node.box.low.x, point.x), std::min(node.box.low.y, point.y),
                            std::min(node.box.low.z, point.z)};
            node.box.high = {std::max(node.box.high.x, point.x), std::max(node.box.high.y, point.y),
                             std::max(node.box.high.z, point.z)};
            ++node.live;
        }
    }
    // Bottom-up, so both children are complete before their parent.
    for (std::uint32_t node = cube.leaves; node-- > 1;) {
        const Node& left = tree[2 * node];
        const Node& right = tree[2 * node + 1];
        tree[node] = {
            {{std::min(left.box.low.x, right.box.low.x), std::min(left.box.low.y, right.box.low.y),
              std::min(left.box.low.z, right.box.low.z)},
             {std::max(left.box.high.x, right.box.high.x), std::max(left.box.high.y, right.box.high.y),
              std::max(left.box.high.z, right.box.high.z)}},
            left.first,
            left.live + right.live};
    }
}

std::optional<std::size_t> NearestAnchorIndex::firstWithin(const HistoryPoint& point) const {
    const SpherePoint at = pointOnSphere(point.latitude, point.longitude);
    if (!isFinite(at))
        return std::nullopt;
    std::uint32_t best = kNone;
    // Every cell that a cube the reach touches can lie in, one or two per axis.
    const std::int64_t firstX = cellOf(at.x - chordReach_), lastX = cellOf(at.x + chordReach_);
    const std::int64_t firstY = cellOf(at.y - chordReach_), lastY = cellOf(at.y + chordReach_);
    const std::int64_t firstZ = cellOf(at.z - chordReach_), lastZ = cellOf(at.z + chordReach_);
    for (std::int64_t x = firstX; x <= lastX; ++x) {
        for (std::int64_t y = firstY; y <= lastY; ++y) {
            for (std::int64_t z = firstZ; z <= lastZ; ++z) {
                const SpherePoint low{static_cast<double>(x) * cubeSide_, static_cast<double>(y) * cubeSide_,
                                      static_cast<double>(z) * cubeSide_};
                const SpherePoint high{low.x + cubeSide_, low.y + cubeSide_, low.z + cubeSide_};
                // The whole cube is farther than any anchor within reach could be.
                if (nearestSquared(low, high, at) > surelyBeyond_)
                    continue;
                if (const auto found = cubeOfKey_.find(keyOf(x, y, z)); found != cubeOfKey_.end())
                    search(cubes_[found->second], at, point, best);
            }
        }
    }
    if (best == kNone)
        return std::nullopt;
    return anchors_[best];
}

void NearestAnchorIndex::search(const Cube& cube, const SpherePoint& at, const HistoryPoint& point,
                                std::uint32_t& best) const {
    const Node* tree = nodes_.data() + cube.firstNode;
    const std::uint32_t* order = order_.data() + cube.firstInOrder;
    // Nodes still to walk, the next on top; a tree of 2^32 leaves is 33 deep.
    std::uint32_t pending[64];
    int count = 0;
    // Node 1 is the root; a one-leaf tree is just that leaf.
    pending[count++] = 1;
    while (count > 0) {
        const std::uint32_t index = pending[--count];
        const Node& node = tree[index];
        // Every anchor under this node is removed.
        if (node.live == 0)
            continue;
        // The runs come in list order: once one starts at the best found or after it, so do the rest.
        if (order[node.first] >= best)
            return;
        if (nearestSquared(node.box.low, node.box.high, at) > surelyBeyond_)
            continue;
        // Every live anchor in the box is within reach, so its first live one is this cube's
        // answer.
        if (farthestSquared(node.box.low, node.box.high, at) <= surelyWithin_) {
            best = std::min(best, firstLive(cube, index));
            return;
        }
        // Right is pushed before left so that left pops first, keeping the runs in list order.
        if (index < cube.leaves) {
            pending[count++] = 2 * index + 1;
            pending[count++] = 2 * index;
            continue;
        }
        // The last run of a cube may hold fewer than kRun anchors.
        for (std::uint32_t slot = node.first; slot < std::min(cube.anchors, node.first + kRun); ++slot) {
            const std::uint32_t position = order[slot];
            if (!live_[position])
                continue;
            if (position >= best)
                return;
            const double chord = chordSquared(points_[position], at);
            // The exact distance is computed only in the thin band where the chord cannot decide.
            if (chord <= surelyWithin_ ||
                (chord <= surelyBeyond_ && distanceInMeters(track_[anchors_[position]], point) <= reach_)) {
                // The first hit in a cube's list order; later anchors cannot beat it.
                best = position;
                return;
            }
        }
    }
}

std::uint32_t NearestAnchorIndex::firstLive(const Cube& cube, std::uint32_t node) const {
    const Node* tree = nodes_.data() + cube.firstNode;
    const std::uint32_t* order = order_.data() + cube.firstInOrder;
    // Needs a node with live > 0. Each step goes left when the left child has any live anchor.
    while (node < cube.leaves)
        node = tree[2 * node].live > 0 ? 2 * node : 2 * node + 1;
    for (std::uint32_t slot = tree[node].first; slot < std::min(cube.anchors, tree[node].first + kRun);
         ++slot) {
        if (live_[order[slot]])
            return order[slot];
    }
    return kNone;
}

void NearestAnchorIndex::remove(std::size_t listPosition) {
    const std::uint32_t place = inOrder_[listPosition];
    // Removing an unplaced or already removed anchor changes nothing, so the live counts stay
    // exact.
    if (place == kNone || !live_[listPosition])
        return;
    live_[listPosition] = 0;
    // The cube whose stretch of the order holds the place.
    const auto cube =
        std::prev(std::upper_bound(cubes_.begin(), cubes_.end(), place,
                                   [](std::uint32_t at, const Cube& c) { return at < c.firstInOrder; }));
    // For example, offset 17 in a 4-leaf tree: leaf 4 + 17 / 8 = 6, then 3, then 1.
    for (std::uint32_t node = cube->leaves + (place - cube->firstInOrder) / kRun; node >= 1; node /= 2)
        --nodes_[cube->firstNode + node].live;
}
