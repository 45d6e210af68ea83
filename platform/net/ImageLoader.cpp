#include "platform/net/ImageLoader.h"

#include "platform/core/DispatchQueue.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/net/ImageDownload.h"

namespace net {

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
    queue_->sync([this] { stop(); });
}

std::shared_ptr<ImageRequest> ImageLoader::loadImage(const std::string& url,
                                                     ImageRequest::Completion completion) {
    auto request = std::make_shared<ImageRequest>(url, std::move(completion));
    if (gfx::ImagePtr image = memory_.image(url)) {
        request->deliver({std::move(image), ImageSource::Memory, {}});
        return request;
    }
    queue_->async([this, request] { attach(request); });
    return request;
}

void ImageLoader::attach(const std::shared_ptr<ImageRequest>& request) {
    if (stopped_ || request->isCancelled())
        return;
    const std::string& url = request->url();
    if (gfx::ImagePtr image = memory_.image(url)) { // a download ended since the request was made
        request->deliver({std::move(image), ImageSource::Memory, {}});
        return;
    }
    if (const auto running = jobs_.find(url); running != jobs_.end()) {
        running->second->waiters.push_back(request);
        return;
    }
    auto job = std::make_shared<Job>(Job{url, {request}, nullptr});
    jobs_.emplace(url, job);
    if (const auto kept = disk_.read(url, options_.maxBodyBytes)) {
        if (gfx::ImagePtr image = gfx::decodeImage(*kept, options_.maxPixelsPerSide)) {
            complete(job, {std::move(image), ImageSource::Disk, {}});
            return;
        }
        disk_.remove(url); // damaged: fetched again
    }
    download(job);
}

void ImageLoader::download(const std::shared_ptr<Job>& job) {
    job->download =
        ImageDownload::start(job->url, options_.maxBodyBytes,
                             [this, job](std::optional<std::string> body, const std::string& failure) {
                                 downloaded(job, std::move(body), failure);
                             });
}

void ImageLoader::downloaded(const std::shared_ptr<Job>& job, std::optional<std::string> body,
                             const std::string& failure) {
    if (!body) {
        complete(job, {nullptr, ImageSource::None, failure});
        return;
    }
    gfx::ImagePtr image = gfx::decodeImage(*body, options_.maxPixelsPerSide);
    if (!image) {
        complete(job, {nullptr, ImageSource::None, "the body is not a picture that can be shown"});
        return;
    }
    disk_.write(job->url, *body);
    complete(job, {std::move(image), ImageSource::Network, {}});
}

void ImageLoader::complete(const std::shared_ptr<Job>& job, ImageLoadResult result) {
    jobs_.erase(job->url);
    job->download.reset();
    if (result.image)
        memory_.insert(job->url, result.image);
    for (const auto& waiter : job->waiters)
        waiter->deliver(result);
    job->waiters.clear();
}

void ImageLoader::stop() {
    stopped_ = true;
    for (const auto& [url, job] : jobs_) {
        if (job->download)
            job->download->cancel();
    }
    jobs_.clear();
}

} // namespace net
