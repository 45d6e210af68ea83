#pragma once

#include "platform/gfx/Image.h"
#include "platform/net/ImageDiskCache.h"
#include "platform/net/ImageMemoryCache.h"
#include "platform/net/ImageRequest.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
class DispatchQueue;
}

namespace net {

class ImageDownload;

// Pictures by URL with a memory cache (decoded, bounded, least recently used first out) and a disk
// cache (the bodies as received, in files named after a hash of the URL). A picture that is in
// neither is fetched with a GET through HttpConnection; requests for a URL that is already being
// fetched wait for the same download. Only bodies that decode are kept: a failed transfer, a status
// outside 2xx, a body over the size bound and anything that is not a PNG or a JPEG of a sane size
// are a failure and are asked for again next time.
//
// A request that says where its picture will be drawn (DrawingPlace) also gets the
// picture scaled to the device pixels it covers there, as the renderer would scale it, and a JPEG
// is decoded only as finely as its waiters' copies need (a half, a quarter or an eighth of its
// size); a waiter that draws it as it is gets it decoded whole. The memory cache keeps the picture
// itself, which a larger drawing decodes more finely; the copies go to their requests alone.
//
// The loader does its disk, network, decoding and scaling work on a thread of its own; each
// request's completion runs on the run loop of the thread that asked (the main thread for screens).
class ImageLoader {
public:
    struct Options {
        std::filesystem::path diskFolder; // empty: "images" in the application's Caches
        std::size_t memoryCapacityBytes = std::size_t{32} << 20;
        std::size_t maxBodyBytes = std::size_t{4} << 20;
        std::uint32_t maxPixelsPerSide = 4096;
    };

    // The loader the screens share; created on first use and never destroyed.
    static ImageLoader& shared();

    ImageLoader();
    explicit ImageLoader(Options options);
    // Stops its downloads; requests still waiting are not completed. Not on the loader's own thread.
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Asks for the picture; the completion runs later on the calling thread's loop. With a place, a
    // picture in memory is scaled on the loader's thread too before it is answered.
    std::shared_ptr<ImageRequest> loadImage(const std::string& url, ImageRequest::Completion completion,
                                            DrawingPlace place = {});
    // The picture when the memory cache holds it (any thread, at once).
    gfx::ImagePtr cachedImage(const std::string& url) { return memory_.image(url); }

    const Options& options() const { return options_; }
    const ImageMemoryCache& memoryCache() const { return memory_; }
    const ImageDiskCache& diskCache() const { return disk_; }

private:
    struct Job {
        std::string url;
        std::vector<std::shared_ptr<ImageRequest>> waiters;
        std::shared_ptr<ImageDownload> download;
    };

    // On the loader's thread.
    void attach(const std::shared_ptr<ImageRequest>& request);
    void download(const std::shared_ptr<Job>& job);
    void downloaded(const std::shared_ptr<Job>& job, std::optional<std::string> body,
                    const std::string& failure);
    // The body's picture, decoded as finely as the job's waiters draw it.
    gfx::ImagePtr decode(const Job& job, std::shared_ptr<const std::string> body) const;
    void complete(const std::shared_ptr<Job>& job, ImageLoadResult result);
    void stop();

    const Options options_;
    ImageMemoryCache memory_;
    const ImageDiskCache disk_;
    std::map<std::string, std::shared_ptr<Job>> jobs_; // the loader's thread only
    bool stopped_ = false;                             // the loader's thread only
    std::unique_ptr<core::DispatchQueue> queue_;       // last, so that its thread ends first
};

} // namespace net
