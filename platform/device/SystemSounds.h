#pragma once

#include "platform/device/SystemSoundPlayer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace device {

// The phone's short system sounds. Each sound played is recorded, in order, so that tests can see
// what the application asked for, and then handed to the player a host installed, if any; without
// one (no sound device, headless, tests) nothing is heard.
class SystemSounds {
public:
    static constexpr int notificationSound = 1007;
    static constexpr int vibration = 4095;

    static SystemSounds& shared();

    void playSystemSound(int soundId);
    std::vector<int> played() const;

    // The backend that makes the sounds heard; null for none.
    void setPlayer(std::shared_ptr<SystemSoundPlayer> player);

    // Forgets what was played and the player.
    void reset();

private:
    SystemSounds() = default;

    mutable std::mutex mutex_;
    std::vector<int> played_;
    std::shared_ptr<SystemSoundPlayer> player_;
};

} // namespace device
