/*
 * Holds the input and output factories that the host installs, behind one mutex, and builds new
 * inputs and outputs from them. A missing factory falls back to a generated tone for input or a
 * silent output. removeInput marks the input as gone until a factory is installed again, and while
 * it is marked makeInput returns null.
 */
#include "platform/media/AudioDevices.h"

#include "platform/media/ToneInput.h"

#include <mutex>

namespace media {

namespace {

struct Installed {
    std::mutex mutex;
    AudioDevices::InputFactory input;
    bool inputRemoved = false;
    AudioDevices::OutputFactory output;
};

Installed& installed() {
    // Allocated once and never destroyed, so calls made while the program shuts down still find
    // it.
    static auto* devices = new Installed();
    return *devices;
}

} // namespace

void AudioDevices::setInputFactory(InputFactory factory) {
    std::lock_guard lock(installed().mutex);
    installed().input = std::move(factory);
    // Installing any factory, including an empty one, undoes removeInput.
    installed().inputRemoved = false;
}

void AudioDevices::setOutputFactory(OutputFactory factory) {
    std::lock_guard lock(installed().mutex);
    installed().output = std::move(factory);
}

void AudioDevices::removeInput() {
    std::lock_guard lock(installed().mutex);
    installed().input = nullptr;
    installed().inputRemoved = true;
}

std::unique_ptr<AudioInput> AudioDevices::makeInput() {
    InputFactory factory;
    {
        std::lock_guard lock(installed().mutex);
        if (installed().inputRemoved)
            return nullptr;
        // The factory is copied under the lock and called after it is released, so a factory may
        // itself call these setters without deadlocking.
        factory = installed().input;
    }
    // An empty factory means the default, a generated tone.
    return factory ? factory() : std::make_unique<ToneInput>();
}

std::unique_ptr<AudioOutput> AudioDevices::makeOutput() {
    OutputFactory factory;
    {
        std::lock_guard lock(installed().mutex);
        factory = installed().output;
    }
    return factory ? factory() : std::make_unique<SilentOutput>();
}

} // namespace media
