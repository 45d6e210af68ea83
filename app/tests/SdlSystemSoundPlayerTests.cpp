#include "app/SdlSystemSoundPlayer.h"
#include "platform/device/SystemSounds.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// SDL's dummy driver takes audio like a device and plays it nowhere, so that the player's use of
// SDL is exercised on any machine, with or without sound.
TEST(SdlSystemSoundPlayerTest, PlaysThroughSdlAndLetsGoOfIt) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto player = SdlSystemSoundPlayer::open();
    if (!player)
        GTEST_SKIP() << "this SDL has no dummy audio driver";
    device::SystemSounds& sounds = device::SystemSounds::shared();
    sounds.reset();
    sounds.setPlayer(player);
    for (int i = 0; i < 4; ++i) { // more than the queue takes: the rest are skipped
        sounds.playSystemSound(device::SystemSounds::vibration);
        sounds.playSystemSound(device::SystemSounds::notificationSound);
    }
    sounds.playSystemSound(1000);
    EXPECT_EQ(sounds.played().size(), 9u);
    sounds.reset();
    player.reset();
    EXPECT_NE(SdlSystemSoundPlayer::open(), nullptr); // closed cleanly: it opens again
}

} // namespace
