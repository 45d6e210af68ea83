#pragma once

#include "platform/device/SystemSoundPlayer.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace ui::render {
struct SdlLibrary;
}

// Plays the system sounds on the desktop's default sound device through SDL's audio queue, as the
// tones of SystemSoundTones: each sound is queued behind the one still playing (the vibration, then
// the notification sound), and a sound asked for while more than a second waits is skipped.
//
// SDL's audio (its thread, the sound server's) starts with the first sound, not with the player: a
// start that plays nothing opens no device. A device that does not open then is not asked again,
// and nothing is heard.
class SdlSystemSoundPlayer final : public device::SystemSoundPlayer {
public:
    // The player of the default device; null without SDL2 (nothing is heard then).
    static std::shared_ptr<SdlSystemSoundPlayer> make();
    ~SdlSystemSoundPlayer() override;
    SdlSystemSoundPlayer(const SdlSystemSoundPlayer&) = delete;
    SdlSystemSoundPlayer& operator=(const SdlSystemSoundPlayer&) = delete;

    void play(int soundId) override;
    // Whether a sound opened the device.
    bool isOpen() const;

private:
    explicit SdlSystemSoundPlayer(const ui::render::SdlLibrary& sdl) : sdl_(sdl) {}
    // Opens the device the first time it is called; answers whether it is open.
    bool opened();

    const ui::render::SdlLibrary& sdl_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    std::uint32_t device_ = 0;
    int sampleRate_ = 0;
};
