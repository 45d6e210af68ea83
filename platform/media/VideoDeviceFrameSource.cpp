#include "platform/media/VideoDeviceFrameSource.h"

#include <algorithm>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace media {

std::unique_ptr<VideoDeviceFrameSource> VideoDeviceFrameSource::open(const std::string& devicePath) {
    // Ask the kernel first, so that a path that is no capture device is refused quietly (libv4l2
    // would report it on stderr).
    const int raw = ::open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (raw < 0) {
        return nullptr;
    }
    v4l2_capability capability{};
    if (::ioctl(raw, VIDIOC_QUERYCAP, &capability) != 0 || (capability.capabilities & V4L2_CAP_VIDEO_CAPTURE) == 0) {
        ::close(raw);
        return nullptr;
    }
    const int descriptor = v4l2_fd_open(raw, 0);
    if (descriptor < 0) {
        ::close(raw);
        return nullptr;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kPreferredWidth;
    format.fmt.pix.height = kPreferredHeight;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    const bool usable = v4l2_ioctl(descriptor, VIDIOC_S_FMT, &format) == 0 &&
                        format.fmt.pix.pixelformat == V4L2_PIX_FMT_RGB24 && format.fmt.pix.width > 0 &&
                        format.fmt.pix.height > 0;
    if (!usable) {
        v4l2_close(descriptor);
        return nullptr;
    }
    const int width = static_cast<int>(format.fmt.pix.width);
    const int height = static_cast<int>(format.fmt.pix.height);
    const int bytesPerLine = std::max(static_cast<int>(format.fmt.pix.bytesperline), width * 3);
    return std::unique_ptr<VideoDeviceFrameSource>(new VideoDeviceFrameSource(descriptor, width, height, bytesPerLine));
}

VideoDeviceFrameSource::VideoDeviceFrameSource(int descriptor, int width, int height, int bytesPerLine)
    : descriptor_(descriptor), width_(width), height_(height), bytesPerLine_(bytesPerLine),
      frame_(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height)) {}

VideoDeviceFrameSource::~VideoDeviceFrameSource() { v4l2_close(descriptor_); }

gfx::ImagePtr VideoDeviceFrameSource::nextFrame() {
    const auto got = v4l2_read(descriptor_, frame_.data(), frame_.size());
    if (got < static_cast<ssize_t>(frame_.size())) {
        return nullptr;
    }
    return gfx::Image::fromRGBRows(frame_.data(), width_, height_, static_cast<std::size_t>(bytesPerLine_));
}

} // namespace media
