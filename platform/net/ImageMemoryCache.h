#pragma once

#include "platform/gfx/Image.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace net {

// Decoded pictures by URL, bounded by the bytes their pixels take. Adding one beyond the bound lets
// the least recently used ones go first; a picture larger than the whole bound is not kept. Any thread.
class ImageMemoryCache {
public:
    explicit ImageMemoryCache(std::size_t capacityBytes);

    // The picture, which becomes the most recently used; none when it is not kept.
    gfx::ImagePtr image(const std::string& url);
    void insert(const std::string& url, gfx::ImagePtr image);

    std::size_t capacityBytes() const { return capacity_; }
    std::size_t costBytes() const;
    std::size_t count() const;
    // Four bytes a pixel.
    static std::size_t costOf(const gfx::Image& image);

private:
    struct Entry {
        std::string url;
        gfx::ImagePtr image;
        std::size_t cost;
    };

    void removeWithLock(std::list<Entry>::iterator entry);

    const std::size_t capacity_;
    mutable std::mutex mutex_; // guards everything below
    std::size_t cost_ = 0;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace net
