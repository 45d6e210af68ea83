#pragma once

#include "platform/media/WavFile.h"

namespace media {

// Where a player's samples become audible. The player times the end on the clock by the sound's
// duration, so an output only starts and stops the sound. Called on the player's thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when the sound cannot be played now (the device is gone).
    virtual bool start(const Samples& samples) = 0;
    virtual void stop() = 0;
};

// The output of tests and of hosts without a sound device: plays nothing, for the sound's duration.
class SilentOutput final : public AudioOutput {
public:
    bool start(const Samples&) override { return true; }
    void stop() override {}
};

} // namespace media
