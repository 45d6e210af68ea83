/*
 * Carries one ask from loadImage to its completion. deliver posts the result to the run loop
 * captured at construction, and finish, running there, calls the completion once unless cancel has
 * cleared it first.
 */
#include "platform/net/ImageRequest.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/ScaledCopy.h"

namespace net {

std::optional<gfx::PixelSize> DrawingPlace::copySize(gfx::PixelSize pixels, gfx::Size points) const {
    if (!*this)
        return std::nullopt;
    // One scale serves both axes.
    return gfx::scaledCopySize(pixels, placedSize(points), scale, scale);
}

ImageRequest::ImageRequest(std::string url, Completion completion, DrawingPlace place)
    : url_(std::move(url)), place_(std::move(place)), loop_(core::RunLoop::currentShared()),
      completion_(std::move(completion)) {}

void ImageRequest::cancel() {
    cancelled_ = true;
    completion_ = nullptr;
}

void ImageRequest::deliver(ImageLoadResult result) {
    // The task keeps the request, so that its completion is let go on the asking thread.
    loop_->post([request = shared_from_this(), result = std::move(result)] { request->finish(result); });
}

void ImageRequest::finish(const ImageLoadResult& result) {
    if (cancelled_.load() || !completion_)
        return;
    // Moved out and cleared before the call, so a second finish finds nothing to run.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    completion(result);
}

} // namespace net
