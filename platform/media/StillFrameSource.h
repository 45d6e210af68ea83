#pragma once

#include "platform/media/FrameSource.h"

#include <memory>
#include <string>

namespace media {

// One PNG picture handed out as every frame: a camera that always sees the same thing.
class StillFrameSource : public FrameSource {
public:
    // None when the file cannot be read as a PNG.
    static std::unique_ptr<StillFrameSource> open(const std::string& path);
    explicit StillFrameSource(gfx::ImagePtr picture) : picture_(std::move(picture)) {}

    gfx::ImagePtr nextFrame() override { return picture_; }

private:
    gfx::ImagePtr picture_;
};

} // namespace media
