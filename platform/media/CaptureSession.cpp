#include "platform/media/CaptureSession.h"

#include "platform/core/DispatchQueue.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"
#include "platform/media/QRCodeDecoder.h"

#include <atomic>
#include <cassert>

namespace media {

// What the capture thread shares with the main thread. The capture thread holds it through its timer,
// so it outlives the session's last reference on either side.
struct CaptureSession::Shared {
    std::mutex mutex;
    gfx::Rect rectOfInterest{0, 0, 1, 1};
    gfx::ImagePtr latestFrame;
    std::atomic<unsigned> generation{0};
    // A preview already on its way to the main queue: the next frame without codes is not posted, so a
    // busy main thread never has frames piling up.
    std::atomic<bool> previewPending{false};
    QRCodeDecoder decoder; // capture thread only
};

namespace {

gfx::Rect regionFor(const gfx::Rect& rect, int pixelWidth, int pixelHeight) {
    // The camera's x runs down the screen: it is the frame's vertical axis.
    return gfx::Rect(rect.y() * pixelWidth, rect.x() * pixelHeight, rect.height() * pixelWidth,
                     rect.width() * pixelHeight);
}

} // namespace

CaptureSession::CaptureSession(std::unique_ptr<FrameSource> input)
    : input_(std::move(input)), shared_(std::make_shared<Shared>()) {}

CaptureSession::~CaptureSession() { stopRunning(); }

void CaptureSession::setRectOfInterest(const gfx::Rect& rect) {
    std::lock_guard lock(shared_->mutex);
    shared_->rectOfInterest = rect;
}

gfx::Rect CaptureSession::rectOfInterest() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->rectOfInterest;
}

gfx::Rect CaptureSession::regionInFrame(int pixelWidth, int pixelHeight) const {
    return regionFor(rectOfInterest(), pixelWidth, pixelHeight);
}

gfx::ImagePtr CaptureSession::latestFrame() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->latestFrame;
}

void CaptureSession::startRunning() {
    if (running_) {
        return;
    }
    running_ = true;
    generation_ = ++shared_->generation;
    if (!input_) {
        return;
    }
    std::shared_ptr<Shared> shared = shared_;
    FrameSource* input = input_.get(); // the session joins the thread before it lets go of its input
    std::weak_ptr<CaptureSession> weakSelf = weak_from_this();
    const unsigned generation = generation_;
    thread_ = std::make_unique<core::Thread>(
        "capture",
        [shared, input, weakSelf, generation] {
            core::Timer::scheduledTimer(kFrameInterval, true, [shared, input, weakSelf, generation](core::Timer&) {
                gfx::ImagePtr frame = input->nextFrame();
                if (!frame) {
                    return;
                }
                gfx::Rect region;
                {
                    std::lock_guard lock(shared->mutex);
                    shared->latestFrame = frame;
                    region = regionFor(shared->rectOfInterest, frame->pixelWidth(), frame->pixelHeight());
                }
                std::vector<MetadataObject> objects;
                for (std::string& text : shared->decoder.decode(*frame, region)) {
                    objects.push_back(MetadataObject{MetadataObject::kTypeQRCode, std::move(text)});
                }
                if (objects.empty() && shared->previewPending.exchange(true)) {
                    return;
                }
                core::DispatchQueue::main().async([weakSelf, generation, objects = std::move(objects), frame] {
                    if (auto session = weakSelf.lock()) {
                        session->deliver(generation, objects, frame);
                    }
                });
            });
        },
        core::Thread::Lifetime::UntilStopped);
}

void CaptureSession::stopRunning() {
    if (!running_) {
        return;
    }
    running_ = false;
    ++shared_->generation;
    thread_.reset();
    shared_->previewPending = false;
}

void CaptureSession::injectMetadataObjects(std::vector<MetadataObject> objects) {
    std::weak_ptr<CaptureSession> weakSelf = weak_from_this();
    const unsigned generation = generation_;
    core::DispatchQueue::main().async([weakSelf, generation, objects = std::move(objects)] {
        if (auto session = weakSelf.lock()) {
            session->deliver(generation, objects, nullptr);
        }
    });
}

void CaptureSession::deliver(unsigned generation, std::vector<MetadataObject> objects, gfx::ImagePtr frame) {
    if (!running_ || generation != generation_) {
        return;
    }
    if (frame) {
        if (objects.empty()) {
            shared_->previewPending = false;
        }
        if (previewHandler_) {
            previewHandler_(frame);
        }
    }
    // A frame without codes is only a preview; an injected list is reported as it is.
    if (frame && objects.empty()) {
        return;
    }
    if (auto delegate = delegate_.lock()) {
        delegate->captureOutputDidOutputMetadataObjects(*this, objects);
    }
}

} // namespace media
