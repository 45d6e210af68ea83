/*
 * Reads a JSON array of places from disk into a new GazetteerProvider. Each acceptable entry
 * becomes one Place, in file order. An unreadable file or a document that is not an array gives
 * nullptr. A bad entry is skipped on its own, without ending the load.
 */
#include "platform/map/GazetteerFile.h"

#include "platform/core/Paths.h"

#include <nlohmann/json.hpp>

namespace map {

namespace {

// Files of places are small; a larger one is not a gazetteer.
constexpr std::uintmax_t kMaxFileBytes = 4 << 20;

// A missing key, or a value that is not a string (such as a number postal code), reads as empty
// text.
std::string textOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::shared_ptr<GazetteerProvider> GazetteerFile::load(const std::filesystem::path& path) {
    // When core::readFile returns no contents, which includes a file over kMaxFileBytes, the load
    // returns nullptr.
    const std::optional<std::string> contents = core::readFile(path, kMaxFileBytes);
    if (!contents)
        return nullptr;
    // With exceptions off, malformed JSON yields a discarded value rather than throwing, so it
    // fails the array test below.
    const nlohmann::json places = nlohmann::json::parse(*contents, nullptr, false);
    if (!places.is_array())
        return nullptr;
    auto provider = std::make_shared<GazetteerProvider>();
    for (const nlohmann::json& entry : places) {
        if (!entry.is_object())
            continue;
        const auto latitude = entry.find("latitude");
        const auto longitude = entry.find("longitude");
        // Both parts must be JSON numbers; a quoted "35.1" skips the entry.
        if (latitude == entry.end() || longitude == entry.end() || !latitude->is_number() ||
            !longitude->is_number())
            continue;
        GazetteerProvider::Place place;
        place.placemark.coordinate = {latitude->get<double>(), longitude->get<double>()};
        place.placemark.name = textOf(entry, "name");
        // The name and the range are checked only after reading. An empty name, or a latitude of
        // 95, skips the place.
        if (place.placemark.name.empty() || !isValidCoordinate(place.placemark.coordinate))
            continue;
        place.placemark.thoroughfare = textOf(entry, "street");
        place.placemark.subLocality = textOf(entry, "district");
        place.placemark.locality = textOf(entry, "city");
        place.placemark.administrativeArea = textOf(entry, "province");
        place.placemark.country = textOf(entry, "country");
        place.placemark.postalCode = textOf(entry, "postalCode");
        // A keyword that is not a string is dropped on its own; the other keywords are kept.
        if (const auto keywords = entry.find("keywords"); keywords != entry.end() && keywords->is_array()) {
            for (const auto& keyword : *keywords) {
                if (keyword.is_string())
                    place.keywords.push_back(keyword.get<std::string>());
            }
        }
        provider->addPlace(std::move(place));
    }
    return provider;
}

} // namespace map
