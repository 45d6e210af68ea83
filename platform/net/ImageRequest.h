#pragma once

#include "platform/gfx/Image.h"

#include <atomic>
#include <functional>
#include <memory>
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

    bool succeeded() const { return image != nullptr; }
};

// One caller's wait for the picture at a URL. Its completion runs at most once, on the run loop of
// the thread that asked, and never inside the call that asked.
class ImageRequest : public std::enable_shared_from_this<ImageRequest> {
public:
    using Completion = std::function<void(const ImageLoadResult&)>;

    ImageRequest(std::string url, Completion completion);
    ImageRequest(const ImageRequest&) = delete;
    ImageRequest& operator=(const ImageRequest&) = delete;

    const std::string& url() const { return url_; }
    // On the asking thread: the completion will not run, and whatever it holds is let go now.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    // Hands the result to the asking thread's loop (from any thread).
    void deliver(ImageLoadResult result);

private:
    void finish(const ImageLoadResult& result);

    const std::string url_;
    const std::shared_ptr<core::RunLoop> loop_;
    Completion completion_; // the asking thread only
    std::atomic<bool> cancelled_{false};
};

} // namespace net
