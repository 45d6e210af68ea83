/*
 * Plays system sounds through one SDL audio device opened on the first play(). opened() starts the
 * audio subsystem and opens the default device once, with tried_ keeping a failure from being
 * retried. play() queues tones from SystemSoundTones at the obtained rate; one mutex guards the
 * device state shared with isOpen().
 */
#include "app/SdlSystemSoundPlayer.h"

#include "app/SystemSoundTones.h"
#include "platform/ui/render/SdlLibrary.h"

using ui::render::SdlLibrary;

std::shared_ptr<SdlSystemSoundPlayer> SdlSystemSoundPlayer::make() {
    const SdlLibrary* sdl = SdlLibrary::load();
    if (!sdl)
        return nullptr;
    // The constructor is private, so make() uses new instead of std::make_shared.
    return std::shared_ptr<SdlSystemSoundPlayer>(new SdlSystemSoundPlayer(*sdl));
}

// Nothing to undo when no device opened, because a failed open already quit the subsystem.
SdlSystemSoundPlayer::~SdlSystemSoundPlayer() {
    if (device_ == 0)
        return;
    sdl_.CloseAudioDevice(device_);
    sdl_.QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSystemSoundPlayer::opened() {
    if (tried_)
        return device_ != 0;
    tried_ = true;
    if (sdl_.InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = sdl_.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        sdl_.QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sampleRate_ = obtained.freq;
    sdl_.PauseAudioDevice(device_, 0);
    return true;
}

bool SdlSystemSoundPlayer::isOpen() const {
    std::lock_guard lock(mutex_);
    return device_ != 0;
}

void SdlSystemSoundPlayer::play(int soundId) {
    std::lock_guard lock(mutex_);
    if (!opened())
        return;
    const auto waitingBytes = sdl_.GetQueuedAudioSize(device_);
    // Skips the sound when more than a second waits: at 44100 Hz, that means more than 88200 bytes
    // of 16-bit mono samples.
    if (waitingBytes > static_cast<Uint32>(sampleRate_) * sizeof(std::int16_t))
        return;
    const std::vector<std::int16_t> tone = SystemSoundTones::samples(soundId, sampleRate_);
    if (!tone.empty())
        sdl_.QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}
