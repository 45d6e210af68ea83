/*
 * Checks the tones SystemSoundTones builds: the two known sound ids give audible, unclipped tones
 * of bounded length at common rates that differ from each other, while other ids or non-positive
 * rates give no samples.
 */
#include "app/SystemSoundTones.h"
#include "platform/device/SystemSounds.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(SystemSoundTonesTest, EachSoundIsAShortToneThatStartsAndEndsInSilence) {
    struct Case {
        int soundId;
        double shortest, longest; // seconds
    };
    for (const Case& c : {Case{device::SystemSounds::notificationSound, 0.3, 1.0},
                          Case{device::SystemSounds::vibration, 0.4, 1.0}}) {
        for (const int rate : {22050, 44100, 48000}) {
            SCOPED_TRACE(std::to_string(c.soundId) + " at " + std::to_string(rate));
            const auto tone = SystemSoundTones::samples(c.soundId, rate);
            // The length bounds scale with the rate: at 44100 Hz the notification tone must hold
            // between 13230 and 44100 samples.
            ASSERT_GE(tone.size(), c.shortest * rate);
            ASSERT_LE(tone.size(), c.longest * rate);
            const auto loudest = *std::max_element(tone.begin(), tone.end(),
                                                   [](auto a, auto b) { return std::abs(a) < std::abs(b); });
            EXPECT_GT(std::abs(loudest), 3000);  // heard
            EXPECT_LT(std::abs(loudest), 32767); // never clipped
            // Both ends must stay below 200, so the tone begins and ends near silence rather than
            // partway through a wave.
            EXPECT_LT(std::abs(tone.front()), 200);
            EXPECT_LT(std::abs(tone.back()), 200);
        }
    }
    EXPECT_NE(SystemSoundTones::samples(1007, 44100), SystemSoundTones::samples(4095, 44100));
}

TEST(SystemSoundTonesTest, OtherSoundsAndRatesHaveNoTone) {
    EXPECT_TRUE(SystemSoundTones::samples(1000, 44100).empty());
    EXPECT_TRUE(SystemSoundTones::samples(1007, 0).empty());
    EXPECT_TRUE(SystemSoundTones::samples(4095, -8000).empty());
}

} // namespace
