#include "platform/media/StillFrameSource.h"

#include <fstream>
#include <iterator>

namespace media {

std::unique_ptr<StillFrameSource> StillFrameSource::open(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    gfx::ImagePtr picture = gfx::Image::fromPNGData(bytes);
    if (!picture) {
        return nullptr;
    }
    return std::make_unique<StillFrameSource>(std::move(picture));
}

} // namespace media
