/*
 * Records every system sound requested under a mutex and forwards it to the installed player, if
 * any.
 */
#include "platform/device/SystemSounds.h"

namespace device {

SystemSounds& SystemSounds::shared() {
    static auto* sounds = new SystemSounds();
    return *sounds;
}

void SystemSounds::playSystemSound(int soundId) {
    std::shared_ptr<SystemSoundPlayer> player;
    {
        std::lock_guard lock(mutex_);
        played_.push_back(soundId);
        player = player_;
    }
    // Called outside the lock on the copied pointer, so a slow player blocks no other caller and a
    // concurrent setPlayer cannot destroy it mid-call.
    if (player)
        player->play(soundId);
}

void SystemSounds::setPlayer(std::shared_ptr<SystemSoundPlayer> player) {
    std::lock_guard lock(mutex_);
    player_ = std::move(player);
}

std::vector<int> SystemSounds::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void SystemSounds::reset() {
    std::lock_guard lock(mutex_);
    played_.clear();
    player_.reset();
}

} // namespace device
