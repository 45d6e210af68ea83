/*
 * Opens a V4L2 capture device through libv4l2, negotiates RGB24 frames near 640x480, and reads
 * each frame whole into a buffer kept between reads, which nextFrame turns into an image. Once
 * wrapped, the descriptor belongs to libv4l2 and the destructor closes it through it.
 */
#include "platform/media/VideoDeviceFrameSource.h"

#include "platform/media/V4l2Library.h"

#include <algorithm>
#include <fcntl.h>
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
    const bool capture = ::ioctl(raw, VIDIOC_QUERYCAP, &capability) == 0 &&
                         (capability.capabilities & V4L2_CAP_VIDEO_CAPTURE) != 0;
    // libv4l2 is loaded only once the kernel confirms a capture device.
    const V4l2Library* v4l2 = capture ? V4l2Library::load() : nullptr;
    if (v4l2 == nullptr) {
        ::close(raw);
        return nullptr;
    }
    // Until fd_open succeeds the raw descriptor is still ours to close; afterwards closing goes
    // through libv4l2.
    const int descriptor = v4l2->fd_open(raw, 0);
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
    // The driver writes back the format it settled on, which may differ in size; anything not
    // still RGB24 with a nonzero size is refused.
    const bool usable = v4l2->ioctl(descriptor, VIDIOC_S_FMT, &format) == 0 &&
                        format.fmt.pix.pixelformat == V4L2_PIX_FMT_RGB24 && format.fmt.pix.width > 0 &&
                        format.fmt.pix.height > 0;
    if (!usable) {
        v4l2->close(descriptor);
        return nullptr;
    }
    const int width = static_cast<int>(format.fmt.pix.width);
    const int height = static_cast<int>(format.fmt.pix.height);
    // A driver may report no line stride or one shorter than the pixels; 640 pixels then give 1920
    // bytes per line.
    const int bytesPerLine = std::max(static_cast<int>(format.fmt.pix.bytesperline), width * 3);
    return std::unique_ptr<VideoDeviceFrameSource>(
        new VideoDeviceFrameSource(*v4l2, descriptor, width, height, bytesPerLine));
}

VideoDeviceFrameSource::VideoDeviceFrameSource(const V4l2Library& v4l2, int descriptor, int width, int height,
                                               int bytesPerLine)
    : v4l2_(v4l2), descriptor_(descriptor), width_(width), height_(height), bytesPerLine_(bytesPerLine),
      frame_(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height)) {}

VideoDeviceFrameSource::~VideoDeviceFrameSource() {
    v4l2_.close(descriptor_);
}

gfx::ImagePtr VideoDeviceFrameSource::nextFrame() {
    // A short read or an error (negative) both fall below the buffer size and give no frame.
    const auto got = v4l2_.read(descriptor_, frame_.data(), frame_.size());
    if (got < static_cast<ssize_t>(frame_.size())) {
        return nullptr;
    }
    return gfx::Image::fromRGBRows(frame_.data(), width_, height_, static_cast<std::size_t>(bytesPerLine_));
}

} // namespace media
