#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Picture bodies kept as files in a folder, each named after the MD5 digest of its URL, so that no
// text of a server ever becomes part of a path. Without a folder of its own it uses "images" in the
// application's Caches, looked up at each use so that it follows a changed home. Files are written
// whole (a temporary sibling and a rename), so a reader never sees half a picture.
class ImageDiskCache {
public:
    explicit ImageDiskCache(std::filesystem::path folder = {});

    // "<32 lowercase hex digits>.png"
    static std::string fileName(std::string_view url);
    std::filesystem::path folder() const;
    std::filesystem::path pathFor(std::string_view url) const;

    // The kept body; nothing when there is none, it cannot be read or it is larger than maxBytes.
    std::optional<std::string> read(std::string_view url, std::size_t maxBytes) const;
    bool write(std::string_view url, std::string_view bytes) const;
    void remove(std::string_view url) const;

private:
    std::filesystem::path folder_;
};

} // namespace net
