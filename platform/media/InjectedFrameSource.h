#pragma once

#include "platform/media/FrameSource.h"

#include <deque>
#include <memory>
#include <mutex>

namespace media {

// Frames a test hands in, each captured once, in order. Any thread may push. Copies read the same
// queue, so a test keeps feeding a camera it handed to a session.
class InjectedFrameSource : public FrameSource {
public:
    InjectedFrameSource() : queue_(std::make_shared<Queue>()) {}

    void push(gfx::ImagePtr frame) {
        std::lock_guard lock(queue_->mutex);
        queue_->frames.push_back(std::move(frame));
    }

    gfx::ImagePtr nextFrame() override {
        std::lock_guard lock(queue_->mutex);
        if (queue_->frames.empty()) {
            return nullptr;
        }
        gfx::ImagePtr frame = std::move(queue_->frames.front());
        queue_->frames.pop_front();
        return frame;
    }

private:
    struct Queue {
        std::mutex mutex;
        std::deque<gfx::ImagePtr> frames;
    };
    std::shared_ptr<Queue> queue_;
};

} // namespace media
