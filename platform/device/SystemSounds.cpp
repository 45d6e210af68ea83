#include "platform/device/SystemSounds.h"

namespace device {

SystemSounds& SystemSounds::shared() {
    static auto* sounds = new SystemSounds();
    return *sounds;
}

void SystemSounds::playSystemSound(int soundId) {
    std::lock_guard lock(mutex_);
    played_.push_back(soundId);
}

std::vector<int> SystemSounds::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void SystemSounds::reset() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

} // namespace device
