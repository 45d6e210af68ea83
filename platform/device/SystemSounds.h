#pragma once

#include <mutex>
#include <vector>

namespace device {

// The phone's short system sounds. This stand-in makes no noise: it records each sound played, in
// order, so that tests (and a desktop host, if it wants to) can see what the application asked for.
class SystemSounds {
public:
    static constexpr int notificationSound = 1007;
    static constexpr int vibration = 4095;

    static SystemSounds& shared();

    void playSystemSound(int soundId);
    std::vector<int> played() const;
    void reset();

private:
    SystemSounds() = default;

    mutable std::mutex mutex_;
    std::vector<int> played_;
};

} // namespace device
