#pragma once

#include "platform/media/FrameSource.h"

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
};

} // namespace media
