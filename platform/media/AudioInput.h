#pragma once

#include "platform/media/WavFile.h"

#include <cstddef>

namespace media {

// Where a recorder's samples come from (8000 Hz mono 16-bit): a microphone, a file or a generated
// tone. Used on the recorder's thread; a device backend may capture on a thread of its own.
class AudioInput {
public:
    virtual ~AudioInput() = default;
    // False when the source cannot open (no device).
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Appends what was captured since the last call. `due` is how many samples the clock says have
    // passed: a generated or file source gives exactly that many, a device what it has.
    virtual void readCaptured(std::size_t due, Samples& out) = 0;
};

} // namespace media
