#include "app/SdlSystemSoundPlayer.h"
#include "platform/device/SystemSounds.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// SDL's dummy driver takes audio like a device and plays it nowhere, so that the player's use of
// SDL is exercised on any machine, with or without sound.
TEST(SdlSystemSoundPlayerTest, OpensTheDeviceAtTheFirstSoundAndLetsGoOfIt) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto player = SdlSystemSoundPlayer::make();
    if (!player)
        GTEST_SKIP() << "no SDL2 on this machine";
    EXPECT_FALSE(player->isOpen()) << "no device before a sound is played";
    device::SystemSounds& sounds = device::SystemSounds::shared();
    sounds.reset();
    sounds.setPlayer(player);
    for (int i = 0; i < 4; ++i) { // more than the queue takes: the rest are skipped
        sounds.playSystemSound(device::SystemSounds::vibration);
        sounds.playSystemSound(device::SystemSounds::notificationSound);
    }
    sounds.playSystemSound(1000);
    EXPECT_EQ(sounds.played().size(), 9u);
    if (!player->isOpen())
        GTEST_SKIP() << "this SDL has no dummy audio driver";
    sounds.reset();
    player.reset();
    auto again = SdlSystemSoundPlayer::make();
    again->play(device::SystemSounds::vibration);
    EXPECT_TRUE(again->isOpen()) << "closed cleanly: it opens again";
}

} // namespace
