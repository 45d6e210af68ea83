#pragma once

#include "platform/gfx/Image.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace core {
class RunLoop;
}

namespace net {

// Where a picture came from.
enum class ImageSource { None, Memory, Disk, Network };

struct ImageLoadResult {
    gfx::ImagePtr image;                    // none on failure
    ImageSource source = ImageSource::None; // None on failure
    std::string failure;                    // why there is no picture
    // The picture scaled to the device pixels the request said it covers (gfx::scaledCopy); none
    // when no place was given or the picture is drawn from its own pixels there.
    gfx::ImagePtr scaledCopy;

    bool succeeded() const { return image != nullptr; }
};

// Where the asker will draw a picture, so that the loader hands it over scaled to that: the size in
// points of the place a picture of the size (in points) takes, and the device pixels per point. The
// function runs on the loader's thread, so it holds values only. Empty: no copy is wanted.
struct DrawingPlace {
    std::function<gfx::Size(gfx::Size picture)> placedSize;
    double scale = 0;

    explicit operator bool() const { return placedSize && scale > 0; }
    // The pixels of the copy a picture of that many pixels (and points) is drawn from there; none
    // where no place is given or the picture is drawn from its own pixels (gfx::scaledCopySize).
    std::optional<gfx::PixelSize> copySize(gfx::PixelSize pixels, gfx::Size points) const;
};

// One caller's wait for the picture at a URL. Its completion runs at most once, on the run loop of
// the thread that asked, and never inside the call that asked.
class ImageRequest : public std::enable_shared_from_this<ImageRequest> {
public:
    using Completion = std::function<void(const ImageLoadResult&)>;

    ImageRequest(std::string url, Completion completion, DrawingPlace place = {});
    ImageRequest(const ImageRequest&) = delete;
    ImageRequest& operator=(const ImageRequest&) = delete;

    const std::string& url() const { return url_; }
    const DrawingPlace& place() const { return place_; }
    // On the asking thread: the completion will not run, and whatever it holds is let go now.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    // Hands the result to the asking thread's loop (from any thread).
    void deliver(ImageLoadResult result);

private:
    void finish(const ImageLoadResult& result);

    const std::string url_;
    const DrawingPlace place_;
    const std::shared_ptr<core::RunLoop> loop_;
    Completion completion_; // the asking thread only
    std::atomic<bool> cancelled_{false};
};

} // namespace net
