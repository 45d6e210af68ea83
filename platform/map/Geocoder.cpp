/*
 * Each request gets a new id and parks its handler in pending_. replyFor wraps the id in a reply
 * that posts finish to the main run loop while holding the geocoder alive. finish removes the
 * handler before calling it, so a second reply, or one after cancelGeocode has cleared pending_,
 * ends silently. No answer becomes serverFailure and an empty answer becomes placemarkNotFound.
 */
#include "platform/map/Geocoder.h"

#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace map {

std::shared_ptr<Geocoder> Geocoder::create(std::shared_ptr<PlaceProvider> provider) {
    // The constructor is private, so std::make_shared cannot reach it. Shared ownership is
    // required because replyFor calls shared_from_this.
    return std::shared_ptr<Geocoder>(
        new Geocoder(provider ? std::move(provider) : PlaceProvider::installed()));
}

Geocoder::Geocoder(std::shared_ptr<PlaceProvider> provider) : provider_(std::move(provider)) {}

PlaceProvider::PlacemarksReply Geocoder::replyFor(CompletionHandler handler) {
    assert(core::RunLoop::isMainThread());
    // Ids start at 1 and are never reused, so a late reply to a cancelled request cannot reach a
    // newer one.
    const std::uint64_t request = ++lastRequest_;
    pending_.emplace(request, std::move(handler));
    // The reply always posts, even when the provider answers inside the call, so the handler never
    // runs within reverseGeocodeLocation or geocodeAddressString.
    return [self = shared_from_this(), request](std::optional<std::vector<Placemark>> placemarks) {
        core::RunLoop::main().post(
            [self, request, placemarks = std::move(placemarks)] { self->finish(request, placemarks); });
    };
}

void Geocoder::reverseGeocodeLocation(const device::Location& location, CompletionHandler handler) {
    auto reply = replyFor(std::move(handler));
    if (!isValidCoordinate(location.coordinate)) {
        // Going through the same reply makes an invalid coordinate reach the caller later as
        // placemarkNotFound.
        reply(std::vector<Placemark>{});
        return;
    }
    provider_->reverseGeocode(location.coordinate, std::move(reply));
}

void Geocoder::geocodeAddressString(const std::string& address, CompletionHandler handler) {
    auto reply = replyFor(std::move(handler));
    // An empty string also counts as blank, because all_of is true over no characters.
    if (std::all_of(address.begin(), address.end(), [](unsigned char c) { return std::isspace(c); })) {
        reply(std::vector<Placemark>{});
        return;
    }
    provider_->geocodeAddress(address, std::move(reply));
}

void Geocoder::finish(std::uint64_t request, const std::optional<std::vector<Placemark>>& placemarks) {
    auto found = pending_.find(request);
    if (found == pending_.end()) {
        return; // cancelled, or a second reply
    }
    // The handler is taken out and erased before it runs, so it may start or cancel other requests
    // safely against pending_.
    const CompletionHandler handler = std::move(found->second);
    pending_.erase(found);
    if (!handler) {
        return;
    }
    if (!placemarks) {
        handler({}, MapError::serverFailure);
    } else if (placemarks->empty()) {
        handler({}, MapError::placemarkNotFound);
    } else {
        handler(*placemarks, std::nullopt);
    }
}

} // namespace map
