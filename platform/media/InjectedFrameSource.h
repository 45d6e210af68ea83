#pragma once

#include "platform/media/FrameSource.h"

#include <deque>
#include <mutex>

namespace media {

// Frames a test hands in, each captured once, in order. Any thread may push.
class InjectedFrameSource : public FrameSource {
public:
    void push(gfx::ImagePtr frame) {
        std::lock_guard lock(mutex_);
        frames_.push_back(std::move(frame));
    }

    gfx::ImagePtr nextFrame() override {
        std::lock_guard lock(mutex_);
        if (frames_.empty()) {
            return nullptr;
        }
        gfx::ImagePtr frame = std::move(frames_.front());
        frames_.pop_front();
        return frame;
    }

private:
    std::mutex mutex_;
    std::deque<gfx::ImagePtr> frames_;
};

} // namespace media
