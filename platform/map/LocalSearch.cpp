/*
 * Runs one place search. start records a handler and a run number, then asks the provider with a
 * reply that posts finish to the main run loop while holding the search alive. finish accepts only
 * the current run while searching, then maps the answer: none becomes serverFailure, empty becomes
 * placemarkNotFound. Otherwise the items are passed with a region that encloses them all. cancel
 * drops the handler and the searching flag, so later replies are ignored.
 */
#include "platform/map/LocalSearch.h"

#include "platform/core/RunLoop.h"
#include "platform/map/Projection.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace map {

namespace {
// An empty string counts as blank.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// With a margin, so that no item lies on its edge.
CoordinateRegion regionAround(const std::vector<MapItem>& items) {
    // Each item becomes a zero-size rectangle, and the union grows to cover all of them. items
    // must not be empty, and finish calls this only with at least one item.
    MapRect bounds{mapPointForCoordinate(items.front().placemark.coordinate), {}};
    for (const MapItem& item : items) {
        bounds = bounds.unionWith({mapPointForCoordinate(item.placemark.coordinate), {}});
    }
    // The margin is 10% of the longer side, with 100 map units as the minimum. A single item gives
    // a 0×0 bound, so the region is 200×200 units around it.
    const double margin = std::max({bounds.size.width, bounds.size.height, 1000.0}) * 0.1;
    return coordinateRegionForMapRect(bounds.insetBy(-margin, -margin));
}
} // namespace

std::shared_ptr<LocalSearch> LocalSearch::create(LocalSearchRequest request,
                                                 std::shared_ptr<PlaceProvider> provider) {
    return std::shared_ptr<LocalSearch>(
        new LocalSearch(std::move(request), provider ? std::move(provider) : PlaceProvider::installed()));
}

LocalSearch::LocalSearch(LocalSearchRequest request, std::shared_ptr<PlaceProvider> provider)
    : request_(std::move(request)), provider_(std::move(provider)) {
    // A region wider than the earth (a search "everywhere") is the earth.
    request_.region = request_.region.clampedToWorld();
}

void LocalSearch::start(CompletionHandler handler) {
    assert(core::RunLoop::isMainThread());
    // A second start while running keeps the first handler and drops the new one.
    if (searching_) {
        return;
    }
    searching_ = true;
    handler_ = std::move(handler);
    // Numbering each start lets finish drop replies from an earlier run after a cancel and
    // restart.
    const std::uint64_t run = ++run_;
    auto self = shared_from_this();
    if (isBlank(request_.naturalLanguageQuery)) {
        // A blank query never reaches the provider. Posting keeps the handler from running inside
        // start.
        core::RunLoop::main().post([self, run] { self->finish(run, std::vector<MapItem>{}); });
        return;
    }
    provider_->searchPlaces(request_, [self, run](std::optional<std::vector<MapItem>> items) {
        core::RunLoop::main().post([self, run, items = std::move(items)] { self->finish(run, items); });
    });
}

void LocalSearch::cancel() {
    searching_ = false;
    handler_ = nullptr;
}

void LocalSearch::finish(std::uint64_t run, const std::optional<std::vector<MapItem>>& items) {
    // cancel cleared searching_, so any reply after it is dropped here.
    if (!searching_ || run != run_) {
        return; // cancelled, or a second reply
    }
    searching_ = false;
    // searching_ is cleared and the handler is moved out before the call, so the handler may call
    // start again.
    const CompletionHandler handler = std::move(handler_);
    handler_ = nullptr;
    if (!handler) {
        return;
    }
    if (!items) {
        handler(std::nullopt, MapError::serverFailure);
    } else if (items->empty()) {
        handler(std::nullopt, MapError::placemarkNotFound);
    } else {
        handler(LocalSearchResponse{*items, regionAround(*items)}, std::nullopt);
    }
}

} // namespace map
