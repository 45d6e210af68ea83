#include "app/SystemSoundTones.h"

#include "platform/device/SystemSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPeak = 0.35 * 32767; // well below full scale: a chime, not an alarm

// One note: a sine with a few harmonics through an envelope, appended to the samples.
struct Note {
    double frequency;
    double seconds;
    double attack;     // seconds to full level
    double decay;      // time constant of the exponential fall after the attack; 0: none
    double release;    // seconds of the fade to silence at the end
    double harmonics;  // level of the second and third partials
    double saturation; // 0: a clean tone; above it, a buzzier, squarer one
};

void appendNote(std::vector<std::int16_t>& out, const Note& note, int rate) {
    const auto count = static_cast<std::size_t>(note.seconds * rate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2 * std::numbers::pi * note.frequency * t;
        double wave = std::sin(phase) + note.harmonics * (std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3);
        if (note.saturation > 0)
            wave = std::tanh(note.saturation * wave) / std::tanh(note.saturation);
        double level = std::min(1.0, t / note.attack);
        if (note.decay > 0 && t > note.attack)
            level *= std::exp(-(t - note.attack) / note.decay);
        level *= std::clamp((note.seconds - t) / note.release, 0.0, 1.0);
        out.push_back(static_cast<std::int16_t>(std::clamp(wave * level, -1.0, 1.0) * kPeak));
    }
}

void appendSilence(std::vector<std::int16_t>& out, double seconds, int rate) {
    out.insert(out.end(), static_cast<std::size_t>(seconds * rate), 0);
}

} // namespace

std::vector<std::int16_t> SystemSoundTones::samples(int soundId, int sampleRate) {
    std::vector<std::int16_t> out;
    if (sampleRate <= 0)
        return out;
    if (soundId == device::SystemSounds::notificationSound) {
        appendNote(out, {1318.5, 0.14, 0.004, 0.08, 0.02, 0.25, 0}, sampleRate); // E6
        appendNote(out, {1760.0, 0.42, 0.004, 0.14, 0.05, 0.25, 0}, sampleRate); // A6
    } else if (soundId == device::SystemSounds::vibration) {
        for (int pulse = 0; pulse < 2; ++pulse) {
            appendNote(out, {165.0, 0.22, 0.015, 0, 0.03, 0.6, 3.0}, sampleRate);
            appendSilence(out, 0.12, sampleRate);
        }
    }
    return out;
}
