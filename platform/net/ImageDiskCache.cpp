/*
 * Maps each URL to a file in the cache folder and leaves reading, atomic writing and removal to
 * the core file helpers.
 */
#include "platform/net/ImageDiskCache.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <system_error>

namespace net {

ImageDiskCache::ImageDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ImageDiskCache::fileName(std::string_view url) {
    return core::md5Hex(url) + ".png";
}

std::filesystem::path ImageDiskCache::folder() const {
    // An empty folder means the default, worked out again at each call.
    return folder_.empty() ? core::Paths::caches() / "images" : folder_;
}

std::filesystem::path ImageDiskCache::pathFor(std::string_view url) const {
    return folder() / fileName(url);
}

std::optional<std::string> ImageDiskCache::read(std::string_view url, std::size_t maxBytes) const {
    return core::readFile(pathFor(url), maxBytes);
}

bool ImageDiskCache::write(std::string_view url, std::string_view bytes) const {
    return core::writeFileAtomically(pathFor(url), bytes);
}

void ImageDiskCache::remove(std::string_view url) const {
    std::error_code error;
    // The error_code form reports a missing file or other failure through error, which is ignored,
    // rather than throwing.
    std::filesystem::remove(pathFor(url), error);
}

} // namespace net
