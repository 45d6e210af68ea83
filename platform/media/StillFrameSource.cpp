/*
 * Builds a still frame source from a PNG file; a missing file or bytes that do not decode as PNG
 * both give none.
 */
#include "platform/media/StillFrameSource.h"

#include "platform/core/Paths.h"

namespace media {

std::unique_ptr<StillFrameSource> StillFrameSource::open(const std::string& path) {
    const std::optional<std::string> bytes = core::readFile(path);
    if (!bytes) {
        return nullptr;
    }
    gfx::ImagePtr picture = gfx::Image::fromPNGData(*bytes);
    if (!picture) {
        return nullptr;
    }
    return std::make_unique<StillFrameSource>(std::move(picture));
}

} // namespace media
