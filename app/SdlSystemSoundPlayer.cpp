#include "app/SdlSystemSoundPlayer.h"

#include "app/SystemSoundTones.h"
#include "platform/ui/render/SdlLibrary.h"

using ui::render::SdlLibrary;

std::shared_ptr<SdlSystemSoundPlayer> SdlSystemSoundPlayer::open() {
    const SdlLibrary* sdl = SdlLibrary::load();
    if (!sdl || sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    sdl->PauseAudioDevice(device, 0);
    return std::shared_ptr<SdlSystemSoundPlayer>(new SdlSystemSoundPlayer(*sdl, device, obtained.freq));
}

SdlSystemSoundPlayer::~SdlSystemSoundPlayer() {
    sdl_.CloseAudioDevice(device_);
    sdl_.QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSystemSoundPlayer::play(int soundId) {
    const auto waitingBytes = sdl_.GetQueuedAudioSize(device_);
    if (waitingBytes > static_cast<Uint32>(sampleRate_) * sizeof(std::int16_t))
        return;
    const std::vector<std::int16_t> tone = SystemSoundTones::samples(soundId, sampleRate_);
    if (!tone.empty())
        sdl_.QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}
