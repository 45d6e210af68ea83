#pragma once

#include <cstdint>
#include <vector>

// The short tones that stand for the phone's system sounds on a desktop: a two-note chime for the
// notification sound (1007) and two pulses of a low buzz for the vibration (4095). Mono, signed
// 16-bit samples; every tone rises from and falls back to silence, so that it starts and ends
// without a click.
class SystemSoundTones {
public:
    // The samples of the sound at the rate; none for a sound without a tone.
    static std::vector<std::int16_t> samples(int soundId, int sampleRate);
};
