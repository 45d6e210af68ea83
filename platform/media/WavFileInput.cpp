/*
 * Plays a WAV file's samples as captured audio, loaded afresh at each start.
 */
#include "platform/media/WavFileInput.h"

namespace media {

WavFileInput::WavFileInput(std::string path) : path_(std::move(path)) {}

bool WavFileInput::start() {
    auto samples = readWavSamples(path_);
    if (!samples)
        return false;
    samples_ = std::move(*samples);
    position_ = 0;
    return true;
}

void WavFileInput::readCaptured(std::size_t due, Samples& out) {
    const std::size_t fromFile = std::min(due, samples_.size() - position_);
    out.insert(out.end(), samples_.begin() + static_cast<std::ptrdiff_t>(position_),
               samples_.begin() + static_cast<std::ptrdiff_t>(position_ + fromFile));
    position_ += fromFile;
    // Once the file runs out the rest is zeros: 100 due with 30 left gives 30 samples, then 70
    // zeros.
    out.resize(out.size() + (due - fromFile), 0);
}

} // namespace media
