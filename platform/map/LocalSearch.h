#pragma once

#include "platform/map/PlaceProvider.h"
#include "platform/map/PlaceTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace map {

struct LocalSearchResponse {
    // In the provider's order.
    std::vector<MapItem> mapItems;
    // The region that holds every item.
    CoordinateRegion boundingRegion;
};

// One search for places by name through a place provider. A running search keeps itself alive, so
// the caller need not hold it; its handler runs once, on the main run loop, never inside start().
// Nothing found (also for a blank query) is the error placemarkNotFound, a provider that cannot
// answer serverFailure. Main thread only.
class LocalSearch : public std::enable_shared_from_this<LocalSearch> {
public:
    using CompletionHandler = std::function<void(const std::optional<LocalSearchResponse>& response,
                                                 std::optional<MapError> error)>;

    // No provider: the installed one.
    static std::shared_ptr<LocalSearch> create(LocalSearchRequest request,
                                               std::shared_ptr<PlaceProvider> provider = nullptr);
    ~LocalSearch() = default;
    LocalSearch(const LocalSearch&) = delete;
    LocalSearch& operator=(const LocalSearch&) = delete;

    const LocalSearchRequest& request() const { return request_; }
    // Starting a search that is running does nothing; a finished one may be started again.
    void start(CompletionHandler handler);
    // Its handler is not called.
    void cancel();
    bool isSearching() const { return searching_; }

private:
    LocalSearch(LocalSearchRequest request, std::shared_ptr<PlaceProvider> provider);
    void finish(std::uint64_t run, const std::optional<std::vector<MapItem>>& items);

    LocalSearchRequest request_;
    std::shared_ptr<PlaceProvider> provider_;
    CompletionHandler handler_;
    bool searching_ = false;
    std::uint64_t run_ = 0;
};

} // namespace map
