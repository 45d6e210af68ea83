#pragma once

#include "platform/gfx/Image.h"

namespace media {

// Where a capture session's pictures come from: a camera, a still picture, or a test. Called on the
// capture session's thread only.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next picture, or none when no new picture is ready (the session asks again on its next tick).
    virtual gfx::ImagePtr nextFrame() = 0;
};

} // namespace media
