#pragma once

#include "platform/media/AudioInput.h"
#include "platform/media/AudioOutput.h"

#include <functional>
#include <memory>

namespace media {

// The backends that recorders and players open, installed by the host: a device backend where a
// sound device opens (the application's window host), else a generated tone records and a silent
// output plays. Tests install a file or tone input, or none (no microphone).
class AudioDevices {
public:
    using InputFactory = std::function<std::unique_ptr<AudioInput>()>;
    using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

    // Null restores the default: a generated tone, a silent output.
    static void setInputFactory(InputFactory factory);
    static void setOutputFactory(OutputFactory factory);
    // A host without a microphone: recorders then cannot prepare.
    static void removeInput();

    // A new input, or none when there is no microphone.
    static std::unique_ptr<AudioInput> makeInput();
    static std::unique_ptr<AudioOutput> makeOutput();
};

} // namespace media
