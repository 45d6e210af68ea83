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

} // namespace
} // namespace device
