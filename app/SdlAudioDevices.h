#pragma once

// The chat's microphone and speaker on the desktop: SDL2 capture and playback devices at 8000 Hz
// mono 16-bit (SDL converts to what the device takes), through SDL's audio queues, installed as the
// media::AudioDevices backends. A recording or a playback opens its device and closes it at its end;
// a microphone that does not open starts no recording, a speaker that does not open plays nothing.
// Installed on the main thread when the application runs in a window; removed before SDL goes.
class SdlAudioDevices {
public:
    // Installs the backends when SDL2 is there; false (the defaults stay) without it. SDL's audio
    // starts with the first recording or playback; when it does not, the defaults come back then.
    static bool install();
    static void remove();
};
