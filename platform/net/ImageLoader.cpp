/*
 * Fetches pictures for ImageRequest objects through a memory cache, a disk cache and the network.
 * loadImage answers a memory hit at once when no place is given; otherwise it posts attach to the
 * loader's queue. attach checks memory again, joins a running Job for the same URL, tries the
 * disk, and only then starts a download. Every path ends in complete, which caches the picture and
 * hands each waiter its own result with a scaled copy shared among waiters that draw alike. jobs_
 * and stopped_ are touched only from tasks on that queue.
 */
#include "platform/net/ImageLoader.h"

#include "platform/core/DispatchQueue.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/ScaledCopy.h"
#include "platform/net/ImageDownload.h"

#include <algorithm>

namespace net {
namespace {

// Where a request draws a picture from a scaled copy: the copy's pixels and the points it is placed
// over.
struct CopyPlace {
    // Pixels of the scaled copy; with placed it forms the key by which Copies lets requests share
    // one copy.
    gfx::PixelSize size;
    gfx::Size placed;
    // Needed by the std::ranges::find in Copies::copyFor, which compares whole places.
    friend bool operator==(const CopyPlace&, const CopyPlace&) = default;
};

// None where the request gave no place or draws the picture from its own pixels. The loader's
// pictures are decoded at scale 1: as many points as pixels.
std::optional<CopyPlace> copyPlaceFor(const ImageRequest& request, gfx::PixelSize picture) {
    const DrawingPlace& place = request.place();
    // Points equal pixels here, e.g. a 640x480 picture is passed as 640x480 points.
    const gfx::Size points{static_cast<double>(picture.width), static_cast<double>(picture.height)};
    // None when the place is empty or the picture is drawn from its own pixels.
    const auto size = place.copySize(picture, points);
    if (!size)
        return std::nullopt;
    return CopyPlace{*size, place.placedSize(points)};
}

// The copies of one picture made for its requests: requests that draw it alike share one.
class Copies {
public:
    // The picture may be null for a failed result, and then every copyFor answers nullptr.
    explicit Copies(gfx::ImagePtr picture) : picture_(std::move(picture)) {}

    gfx::ImagePtr copyFor(const ImageRequest& request) {
        // A cancelled waiter gets no copy, so no scaling work is spent on it.
        if (!picture_ || request.isCancelled())
            return nullptr;
        const auto place = copyPlaceFor(request, picture_->pixelSize());
        if (!place)
            return nullptr;
        // Linear search over the copies made so far; two waiters with equal size and placed get
        // the same copy object.
        const auto same = std::ranges::find(made_, *place, &Made::place);
        if (same != made_.end())
            return same->copy;
        made_.push_back({*place, gfx::scaledCopy(*picture_, place->size, place->placed)});
        return made_.back().copy;
    }

private:
    struct Made {
        CopyPlace place;
        gfx::ImagePtr copy;
    };

    gfx::ImagePtr picture_;
    std::vector<Made> made_;
};

} // namespace

ImageLoader& ImageLoader::shared() {
    // Never destroyed: screens may ask for pictures while the program exits.
    static auto* loader = new ImageLoader();
    return *loader;
}

ImageLoader::ImageLoader() : ImageLoader(Options{}) {}

ImageLoader::ImageLoader(Options options)
    : options_(std::move(options)), memory_(options_.memoryCapacityBytes), disk_(options_.diskFolder),
      queue_(std::make_unique<core::DispatchQueue>("image-loader")) {}

ImageLoader::~ImageLoader() {
    // stop touches jobs_ and stopped_, so it runs as a task on the queue; sync waits for it before
    // any member is destroyed.
    queue_->sync([this] { stop(); });
}

std::shared_ptr<ImageRequest>
ImageLoader::loadImage(const std::string& url, ImageRequest::Completion completion, DrawingPlace place) {
    auto request = std::make_shared<ImageRequest>(url, std::move(completion), std::move(place));
    // Only a request without a place is answered here; one with a place goes to the queue so its
    // copy is scaled off the calling thread. deliver posts, so the completion still runs later.
    if (!request->place()) {
        if (gfx::ImagePtr image = memory_.image(url)) {
            request->deliver({std::move(image), ImageSource::Memory, {}, nullptr});
            return request;
        }
    }
    queue_->async([this, request] { attach(request); });
    return request;
}

void ImageLoader::attach(const std::shared_ptr<ImageRequest>& request) {
    if (stopped_ || request->isCancelled())
        return;
    const std::string& url = request->url();
    // Checked again on the queue, since a download may have completed after loadImage looked.
    if (gfx::ImagePtr image = memory_.image(url)) { // kept already, or a download ended since
        gfx::ImagePtr copy = Copies(image).copyFor(*request);
        request->deliver({std::move(image), ImageSource::Memory, {}, std::move(copy)});
        return;
    }
    // The request waits on the running job and is completed by its complete call.
    if (const auto running = jobs_.find(url); running != jobs_.end()) {
        running->second->waiters.push_back(request);
        return;
    }
    // Registered before the disk read so that decode sizes the decode for this job's waiters and
    // complete can erase it by URL.
    auto job = std::make_shared<Job>(Job{url, {request}, nullptr});
    jobs_.emplace(url, job);
    if (auto kept = disk_.read(url, options_.maxBodyBytes)) {
        if (gfx::ImagePtr image = decode(*job, std::make_shared<const std::string>(std::move(*kept)))) {
            complete(job, {std::move(image), ImageSource::Disk, {}, nullptr});
            return;
        }
        disk_.remove(url); // damaged: fetched again
    }
    download(job);
}

void ImageLoader::download(const std::shared_ptr<Job>& job) {
    // The download is kept in the job so that stop can cancel it; the callback holds the job alive
    // until it is called.
    job->download =
        ImageDownload::start(job->url, options_.maxBodyBytes,
                             [this, job](std::optional<std::string> body, const std::string& failure) {
                                 downloaded(job, std::move(body), failure);
                             });
}

void ImageLoader::downloaded(const std::shared_ptr<Job>& job, std::optional<std::string> body,
                             const std::string& failure) {
    // The download's failure text is passed through to every waiter.
    if (!body) {
        complete(job, {nullptr, ImageSource::None, failure, nullptr});
        return;
    }
    // Shared so that the decoder can hold the bytes while they are also written to disk below.
    auto bytes = std::make_shared<const std::string>(std::move(*body));
    gfx::ImagePtr image = decode(*job, bytes);
    if (!image) {
        complete(job, {nullptr, ImageSource::None, "the body is not a picture that can be shown", nullptr});
        return;
    }
    // Written only after the body decoded, so the disk keeps only bodies that decode.
    disk_.write(job->url, *bytes);
    complete(job, {std::move(image), ImageSource::Network, {}, nullptr});
}

gfx::ImagePtr ImageLoader::decode(const Job& job, std::shared_ptr<const std::string> body) const {
    // The coarsest decode every waiter still waiting can draw from; whole when none is left.
    std::optional<int> reduction;
    // Without a declared size, reduction stays empty and the body is decoded whole.
    if (const auto declared = gfx::declaredPixelSize(*body)) {
        for (const auto& waiter : job.waiters) {
            if (waiter->isCancelled())
                continue;
            const auto place = copyPlaceFor(*waiter, *declared);
            // A waiter that wants no copy counts as 1 (whole). The minimum is the finest any live
            // waiter needs, e.g. waiters wanting 8 and 2 give 2; if every waiter is cancelled,
            // none counts and the decode is whole.
            const int wanted = place ? gfx::scaledCopyReduction(*declared, place->size) : 1;
            reduction = std::min(reduction.value_or(wanted), wanted);
        }
    }
    return gfx::decodeImageReduced(std::move(body), options_.maxPixelsPerSide, reduction.value_or(1));
}

void ImageLoader::complete(const std::shared_ptr<Job>& job, ImageLoadResult result) {
    // Erased first, so a later attach for this URL starts a new job instead of waiting on a
    // finished one.
    jobs_.erase(job->url);
    job->download.reset();
    // Failures are not cached, so the next request for the URL tries again.
    if (result.image)
        memory_.insert(job->url, result.image);
    // One Copies for the whole completion, so waiters with the same place share one scaled copy.
    Copies copies(result.image);
    for (const auto& waiter : job->waiters) {
        // Each waiter gets its own result, differing only in scaledCopy.
        ImageLoadResult own = result;
        own.scaledCopy = copies.copyFor(*waiter);
        waiter->deliver(std::move(own));
    }
    // Drops the job's hold on its requests once each delivery is posted.
    job->waiters.clear();
}

void ImageLoader::stop() {
    // Later attach tasks see this and return without doing anything.
    stopped_ = true;
    for (const auto& [url, job] : jobs_) {
        if (job->download)
            job->download->cancel();
    }
    // Waiting requests are dropped without any delivery.
    jobs_.clear();
}

} // namespace net
