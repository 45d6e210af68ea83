#pragma once

#include "platform/media/FrameSource.h"

#include <functional>
#include <memory>
#include <string>

namespace media {

// The phone's camera, as the configuration's `camera` names it: a V4L2 device ("/dev/video0"), a PNG
// picture shown as every frame, or "none". Left empty, the first video device that opens, if any.
class CaptureDevice {
public:
    static constexpr const char* kNone = "none";

    // The default video input; none when there is no camera or it will not open.
    static std::unique_ptr<FrameSource> openDefaultVideoDevice();
    // The same for an explicit setting, as the configuration would give it.
    static std::unique_ptr<FrameSource> openNamed(const std::string& camera);
    // True when a default video input opens now (the image picker offers its camera only then).
    static bool isCameraAvailable();

    // For tests: the default video input comes from the factory instead (none: from the
    // configuration again). Main thread.
    using Factory = std::function<std::unique_ptr<FrameSource>()>;
    static void setDefaultVideoDeviceFactory(Factory factory);
};

} // namespace media
