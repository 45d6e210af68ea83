#pragma once

namespace device {

// Where the system sounds become audible: a backend that a host with a sound device installs
// (SystemSounds::setPlayer). Called on the thread that plays the sound.
class SystemSoundPlayer {
public:
    virtual ~SystemSoundPlayer() = default;
    // Starts the sound and returns at once; a sound it does not know, or cannot play now, is skipped.
    virtual void play(int soundId) = 0;
};

} // namespace device
