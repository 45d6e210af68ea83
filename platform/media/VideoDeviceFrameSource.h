#pragma once

#include "platform/media/FrameSource.h"

#include <memory>
#include <string>
#include <vector>

namespace media {

struct V4l2Library;

// Frames from a V4L2 video device through libv4l2, which converts whatever the camera gives into
// 24-bit RGB (opened with the first capture device found). Reads block the capture session's thread
// for at most one frame.
class VideoDeviceFrameSource : public FrameSource {
public:
    static constexpr int kPreferredWidth = 640;
    static constexpr int kPreferredHeight = 480;

    // None when the path is no video capture device or cannot be opened and set to RGB, or libv4l2
    // is missing.
    static std::unique_ptr<VideoDeviceFrameSource> open(const std::string& devicePath);
    ~VideoDeviceFrameSource() override;
    VideoDeviceFrameSource(const VideoDeviceFrameSource&) = delete;
    VideoDeviceFrameSource& operator=(const VideoDeviceFrameSource&) = delete;

    gfx::ImagePtr nextFrame() override;

private:
    VideoDeviceFrameSource(const V4l2Library& v4l2, int descriptor, int width, int height, int bytesPerLine);

    const V4l2Library& v4l2_;
    int descriptor_;
    int width_;
    int height_;
    int bytesPerLine_;
    std::vector<unsigned char> frame_; // the last frame read, as the device wrote it
};

} // namespace media
