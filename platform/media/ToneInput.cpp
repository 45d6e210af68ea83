/*
 * Synthesises a sine tone at the voice sample rate, either streamed from a running position or
 * generated whole from index zero.
 */
#include "platform/media/ToneInput.h"

#include <cmath>
#include <numbers>

namespace media {

namespace {

std::int16_t toneSample(std::size_t index, double frequency, double amplitude) {
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(index) / kVoiceSampleRate;
    // Scaled to the 16-bit range: amplitude 0.5 peaks at 16384.
    return static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
}

} // namespace

ToneInput::ToneInput(double frequency, double amplitude) : frequency_(frequency), amplitude_(amplitude) {}

bool ToneInput::start() {
    // Each start restarts the tone at phase zero.
    position_ = 0;
    return true;
}

void ToneInput::readCaptured(std::size_t due, Samples& out) {
    // Reserving once avoids regrowth while appending.
    out.reserve(out.size() + due);
    for (std::size_t i = 0; i < due; ++i)
        out.push_back(toneSample(position_++, frequency_, amplitude_));
}

Samples ToneInput::generate(std::size_t count, double frequency, double amplitude) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = toneSample(i, frequency, amplitude);
    return samples;
}

} // namespace media
