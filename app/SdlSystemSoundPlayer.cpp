#include "app/SdlSystemSoundPlayer.h"

#include "app/SystemSoundTones.h"

#include <SDL.h>

std::shared_ptr<SdlSystemSoundPlayer> SdlSystemSoundPlayer::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::shared_ptr<SdlSystemSoundPlayer>(new SdlSystemSoundPlayer(device, obtained.freq));
}

SdlSystemSoundPlayer::~SdlSystemSoundPlayer() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSystemSoundPlayer::play(int soundId) {
    const auto waitingBytes = SDL_GetQueuedAudioSize(device_);
    if (waitingBytes > static_cast<Uint32>(sampleRate_) * sizeof(std::int16_t))
        return;
    const std::vector<std::int16_t> tone = SystemSoundTones::samples(soundId, sampleRate_);
    if (!tone.empty())
        SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}
