#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/media/CaptureSessionDelegate.h"
#include "platform/media/FrameSource.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace core {
class Thread;
}

namespace media {

class QRCodeDecoder;

// A camera input with a QR-code metadata output. While running, a thread of its own takes a frame
// from its input every kFrameInterval seconds (on the clock, so virtual time in tests), keeps the
// newest as the preview and decodes QR codes in the rectangle of interest; a frame with codes is
// reported to the delegate on the main queue. Without an input the session runs and sees nothing.
//
// Threads: create, configure, start, stop and destroy it on the main thread; the delegate and the
// preview handler are called there too. Reports still in flight when it stops are dropped, so
// nothing reaches the delegate after stopRunning.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static constexpr double kFrameInterval = 0.1;

    using PreviewHandler = std::function<void(const gfx::ImagePtr& frame)>;

    // input may be empty: a session without capture input.
    explicit CaptureSession(std::unique_ptr<FrameSource> input);
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    bool hasInput() const { return input_ != nullptr; }

    void setDelegate(std::weak_ptr<CaptureSessionDelegate> delegate) { delegate_ = std::move(delegate); }
    void setPreviewHandler(PreviewHandler handler) { previewHandler_ = std::move(handler); }

    // Normalised (0 to 1) with the camera's axes turned against the screen's, as phone cameras are:
    // x and width run down the screen (the frame's height), y and height across it (its width). The
    // default is the whole frame.
    void setRectOfInterest(const gfx::Rect& rect);
    gfx::Rect rectOfInterest() const;
    // The rectangle of interest in a frame of that many pixels.
    gfx::Rect regionInFrame(int pixelWidth, int pixelHeight) const;

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

    // The newest frame captured since the session started; none before the first.
    gfx::ImagePtr latestFrame() const;

    // For tests: a metadata list delivered to the delegate as a frame's would be (even an empty one).
    void injectMetadataObjects(std::vector<MetadataObject> objects);

private:
    struct Shared;

    void captureFrame();
    void deliver(unsigned generation, std::vector<MetadataObject> objects, gfx::ImagePtr frame);

    std::unique_ptr<FrameSource> input_;
    std::shared_ptr<Shared> shared_;
    std::weak_ptr<CaptureSessionDelegate> delegate_;
    PreviewHandler previewHandler_;
    std::unique_ptr<core::Thread> thread_;
    bool running_ = false;
    unsigned generation_ = 0;
};

} // namespace media
