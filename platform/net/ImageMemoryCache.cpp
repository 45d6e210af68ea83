/*
 * Keeps decoded pictures in a list ordered by use, with a hash index of list positions, all under
 * one mutex. image moves a hit to the front. insert first drops any entry for the URL, then evicts
 * from the back until the new cost fits.
 */
#include "platform/net/ImageMemoryCache.h"

namespace net {

ImageMemoryCache::ImageMemoryCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

std::size_t ImageMemoryCache::costOf(const gfx::Image& image) {
    // Widened before multiplying; e.g. 100x50 pixels cost 20000 bytes.
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

gfx::ImagePtr ImageMemoryCache::image(const std::string& url) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(url);
    if (found == index_.end())
        return nullptr;
    // splice moves the node without invalidating the iterators held in index_.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->image;
}

void ImageMemoryCache::insert(const std::string& url, gfx::ImagePtr image) {
    if (!image)
        return;
    const std::size_t cost = costOf(*image);
    std::lock_guard lock(mutex_);
    if (const auto found = index_.find(url); found != index_.end())
        removeWithLock(found->second);
    // The old entry for the URL is already gone, so a picture too large to keep leaves the URL
    // uncached.
    if (cost > capacity_)
        return;
    // Ends because cost is at most capacity_; at worst the list is emptied.
    while (cost_ + cost > capacity_)
        removeWithLock(std::prev(entries_.end()));
    entries_.push_front({url, std::move(image), cost});
    index_.emplace(url, entries_.begin());
    cost_ += cost;
}

std::size_t ImageMemoryCache::costBytes() const {
    std::lock_guard lock(mutex_);
    return cost_;
}

std::size_t ImageMemoryCache::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ImageMemoryCache::removeWithLock(std::list<Entry>::iterator entry) {
    cost_ -= entry->cost;
    index_.erase(entry->url);
    entries_.erase(entry);
}

} // namespace net
