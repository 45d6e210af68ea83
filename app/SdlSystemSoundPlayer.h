#pragma once

#include "platform/device/SystemSoundPlayer.h"

#include <cstdint>
#include <memory>

namespace ui::render {
struct SdlLibrary;
}

// Plays the system sounds on the desktop's default sound device through SDL's audio queue, as the
// tones of SystemSoundTones: each sound is queued behind the one still playing (the vibration, then
// the notification sound), and a sound asked for while more than a second waits is skipped.
class SdlSystemSoundPlayer final : public device::SystemSoundPlayer {
public:
    // The player of the default device; null when there is no sound device or no SDL2 (nothing is heard
    // then).
    static std::shared_ptr<SdlSystemSoundPlayer> open();
    ~SdlSystemSoundPlayer() override;
    SdlSystemSoundPlayer(const SdlSystemSoundPlayer&) = delete;
    SdlSystemSoundPlayer& operator=(const SdlSystemSoundPlayer&) = delete;

    void play(int soundId) override;

private:
    SdlSystemSoundPlayer(const ui::render::SdlLibrary& sdl, std::uint32_t device, int sampleRate)
        : sdl_(sdl), device_(device), sampleRate_(sampleRate) {}

    const ui::render::SdlLibrary& sdl_;
    std::uint32_t device_;
    int sampleRate_;
};
