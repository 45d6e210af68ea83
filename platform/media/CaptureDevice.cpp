/*
 * Turns a camera setting into a frame source: "none" gives nothing, an empty setting the first
 * /dev/video* device that opens, a character device a V4L2 source, and any other path a still
 * picture. A test factory, when set, takes the place of the configuration.
 */
#include "platform/media/CaptureDevice.h"

#include "platform/core/Configuration.h"
#include "platform/media/StillFrameSource.h"
#include "platform/media/VideoDeviceFrameSource.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace media {
namespace {

std::unique_ptr<FrameSource> openFirstVideoDevice() {
    std::vector<std::filesystem::path> devices;
    std::error_code error;
    // With the error code, an unreadable /dev yields no entries rather than throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        if (entry.path().filename().string().rfind("video", 0) == 0) {
            devices.push_back(entry.path());
        }
    }
    // Sorted by name so the choice is repeatable; by name, video10 comes before video2.
    std::sort(devices.begin(), devices.end());
    for (const auto& device : devices) {
        if (auto source = VideoDeviceFrameSource::open(device.string())) {
            return source;
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<FrameSource> CaptureDevice::openNamed(const std::string& camera) {
    if (camera == kNone) {
        return nullptr;
    }
    if (camera.empty()) {
        return openFirstVideoDevice();
    }
    std::error_code error;
    if (std::filesystem::is_character_file(camera, error)) {
        return VideoDeviceFrameSource::open(camera);
    }
    return StillFrameSource::open(camera);
}

static CaptureDevice::Factory& defaultFactory() {
    static CaptureDevice::Factory factory;
    return factory;
}

std::unique_ptr<FrameSource> CaptureDevice::openDefaultVideoDevice() {
    // An empty factory converts to false, so setting an empty one restores the configuration.
    if (const Factory& factory = defaultFactory())
        return factory();
    return openNamed(core::Configuration::current().camera);
}

void CaptureDevice::setDefaultVideoDeviceFactory(Factory factory) { defaultFactory() = std::move(factory); }

bool CaptureDevice::isCameraAvailable() { return openDefaultVideoDevice() != nullptr; }

} // namespace media
