#pragma once

#include "platform/media/AudioInput.h"

namespace media {

// A generated sine tone: what records in tests and on a host without a microphone.
class ToneInput final : public AudioInput {
public:
    explicit ToneInput(double frequency = 440.0, double amplitude = 0.5);

    bool start() override;
    void stop() override {}
    void readCaptured(std::size_t due, Samples& out) override;

    // n samples of the tone from its start.
    static Samples generate(std::size_t count, double frequency = 440.0, double amplitude = 0.5);

private:
    double frequency_;
    double amplitude_;
    std::size_t position_ = 0;
};

} // namespace media
