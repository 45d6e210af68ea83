#pragma once

#include "platform/map/GazetteerProvider.h"

#include <filesystem>
#include <memory>

namespace map {

// A gazetteer read from a JSON file: an array of places, each an object with "name", "latitude"
// and "longitude" (degrees), the address parts "street", "district", "city", "province", "country"
// and "postalCode" (texts, optional) and "keywords" (texts a search finds it by, optional). A
// place without a name or a valid coordinate is skipped. Nothing when the file cannot be read or
// is no such array.
class GazetteerFile {
public:
    static std::shared_ptr<GazetteerProvider> load(const std::filesystem::path& path);
};

} // namespace map
