#pragma once

#include "platform/device/Location.h"
#include "platform/map/PlaceProvider.h"
#include "platform/map/PlaceTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace map {

// Turns positions into addresses and addresses into positions through a place provider. Each request
// has its handler called once, on the main run loop, never inside the call that made it; while one
// runs the geocoder keeps itself alive. Nothing found (also for an invalid coordinate or a blank
// address) is placemarkNotFound, a provider that cannot answer serverFailure. Main thread only.
class Geocoder : public std::enable_shared_from_this<Geocoder> {
public:
    using CompletionHandler =
        std::function<void(const std::vector<Placemark>& placemarks, std::optional<MapError> error)>;

    // No provider: the installed one.
    static std::shared_ptr<Geocoder> create(std::shared_ptr<PlaceProvider> provider = nullptr);
    ~Geocoder() = default;
    Geocoder(const Geocoder&) = delete;
    Geocoder& operator=(const Geocoder&) = delete;

    void reverseGeocodeLocation(const device::Location& location, CompletionHandler handler);
    void geocodeAddressString(const std::string& address, CompletionHandler handler);
    // The handlers of the requests under way are not called.
    void cancelGeocode() { pending_.clear(); }
    bool isGeocoding() const { return !pending_.empty(); }

private:
    explicit Geocoder(std::shared_ptr<PlaceProvider> provider);
    PlaceProvider::PlacemarksReply replyFor(CompletionHandler handler);
    void finish(std::uint64_t request, const std::optional<std::vector<Placemark>>& placemarks);

    std::shared_ptr<PlaceProvider> provider_;
    std::map<std::uint64_t, CompletionHandler> pending_;
    std::uint64_t lastRequest_ = 0;
};

} // namespace map
