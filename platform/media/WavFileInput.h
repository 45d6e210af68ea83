#pragma once

#include "platform/media/AudioInput.h"

#include <string>

namespace media {

// A WAV file as the microphone: its samples in order, then silence. Does not start when the file is
// no WAV of the voice format.
class WavFileInput final : public AudioInput {
public:
    explicit WavFileInput(std::string path);

    bool start() override;
    void stop() override {}
    void readCaptured(std::size_t due, Samples& out) override;

private:
    std::string path_;
    Samples samples_;
    std::size_t position_ = 0;
};

} // namespace media
