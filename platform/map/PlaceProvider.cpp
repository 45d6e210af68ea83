/*
 * Keeps one process-wide place provider behind a mutex. It starts with, and falls back to, a
 * provider whose every request replies at once with an empty list, which means nothing matched
 * rather than no answer.
 */
#include "platform/map/PlaceProvider.h"

#include <mutex>

namespace map {

namespace {

class NoPlaces : public PlaceProvider {
public:
    void searchPlaces(const LocalSearchRequest&, MapItemsReply reply) override {
        reply(std::vector<MapItem>{});
    }
    void reverseGeocode(const Coordinate&, PlacemarksReply reply) override {
        reply(std::vector<Placemark>{});
    }
    void geocodeAddress(const std::string&, PlacemarksReply reply) override {
        reply(std::vector<Placemark>{});
    }
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<PlaceProvider> provider = std::make_shared<NoPlaces>();
};

Installed& installation() {
    // A function-local static is built on first use, so the default provider exists before the
    // first call reads it.
    static Installed installed;
    return installed;
}

} // namespace

std::shared_ptr<PlaceProvider> PlaceProvider::installed() {
    Installed& installed = installation();
    std::lock_guard lock(installed.mutex);
    return installed.provider;
}

void PlaceProvider::install(std::shared_ptr<PlaceProvider> provider) {
    Installed& installed = installation();
    std::lock_guard lock(installed.mutex);
    // Installing null puts a fresh empty provider back instead of storing null.
    installed.provider = provider ? std::move(provider) : std::make_shared<NoPlaces>();
}

} // namespace map
