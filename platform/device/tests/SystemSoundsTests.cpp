/*
 * Checks that the shared sound service records each sound id in the order played and passes each
 * one to an installed player after recording it. The service is a process-wide singleton, so each
 * test resets it first and last.
 */
#include "platform/device/SystemSounds.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(SystemSoundsTest, EverySoundPlayedIsRecordedInOrder) {
    SystemSounds& sounds = SystemSounds::shared();
    sounds.reset();
    sounds.playSystemSound(SystemSounds::vibration);
    sounds.playSystemSound(SystemSounds::notificationSound);
    sounds.playSystemSound(SystemSounds::vibration);
    EXPECT_EQ(sounds.played(), (std::vector<int>{4095, 1007, 4095}));
    sounds.reset();
    EXPECT_TRUE(sounds.played().empty());
}

TEST(SystemSoundsTest, AnInstalledPlayerHearsEachSoundAfterItIsRecorded) {
    struct Player : SystemSoundPlayer {
        std::vector<std::pair<int, std::size_t>> heard; // the sound, and how many were recorded then
        void play(int soundId) override {
            // Storing the count at the moment of playing shows whether the sound was already
            // recorded.
            heard.emplace_back(soundId, SystemSounds::shared().played().size());
        }
    };
    SystemSounds& sounds = SystemSounds::shared();
    sounds.reset();
    auto player = std::make_shared<Player>();
    sounds.setPlayer(player);
    sounds.playSystemSound(SystemSounds::vibration);
    sounds.playSystemSound(SystemSounds::notificationSound);
    EXPECT_EQ(player->heard, (std::vector<std::pair<int, std::size_t>>{{4095, 1}, {1007, 2}}));

    sounds.reset(); // and it is let go
    sounds.playSystemSound(SystemSounds::vibration);
    EXPECT_EQ(player->heard.size(), 2u);
    // After reset the service holds no reference, so the test's pointer is the only owner.
    EXPECT_EQ(player.use_count(), 1);
    sounds.reset();
}

} // namespace
} // namespace device
