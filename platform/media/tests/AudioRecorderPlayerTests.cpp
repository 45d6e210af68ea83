/*
 * Tests for recording to and playing WAV files under a manual clock: how long a recording or a
 * playback lasts is set by how far the test advances time. The recorder takes samples from
 * whatever input AudioDevices provides and writes them to a file in the temporary home. That input
 * is a tone unless a test injects a WAV file through a factory. The player reports its natural end
 * through a delegate, and the shared audio session keeps whatever it is set to.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/media/AudioDevices.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/AudioSession.h"
#include "platform/media/ToneInput.h"
#include "platform/media/WavFileInput.h"

#include <gtest/gtest.h>

namespace {

using media::AudioDevices;
using media::AudioRecorder;

class AudioRecorderPlayerTest : public core::testing::TemporaryHome {
protected:
    // The factories are reset before the home goes away, so a later test gets the default devices
    // again.
    void TearDown() override {
        AudioDevices::setInputFactory(nullptr);
        AudioDevices::setOutputFactory(nullptr);
        core::testing::TemporaryHome::TearDown();
    }
    std::string file(const std::string& name) const { return (home() / name).string(); }
    // Metering is on so that the meter test can read peaks; every recorder here writes under the
    // temporary home.
    std::unique_ptr<AudioRecorder> recorder(const std::string& name = "rec.wav") {
        media::RecordSettings settings;
        settings.meteringEnabled = true;
        return AudioRecorder::create(file(name), settings);
    }

    // While this scope lives, advancing it is what moves recording and playback forward.
    core::ManualClockScope time;
};

// Counts finish callbacks and keeps the flag of the latest one, so a test can tell a natural end
// from no end at all.
class FinishRecorder : public media::AudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(media::AudioPlayer&, bool successfully) override {
        ++ends;
        lastSuccess = successfully;
    }
    int ends = 0;
    bool lastSuccess = false;
};

// 1.25 seconds at 8000 Hz is 10000 samples, exactly what the tone input gives for that count.
TEST_F(AudioRecorderPlayerTest, RecordsAsLongAsTheClockRan) {
    auto rec = recorder();
    ASSERT_TRUE(rec->prepareToRecord());
    ASSERT_TRUE(rec->record());
    time.advanceSeconds(1.25);
    rec->stop();
    EXPECT_FALSE(rec->isRecording());
    EXPECT_DOUBLE_EQ(media::wavDuration(file("rec.wav")).value(), 1.25);
    EXPECT_EQ(media::readWavSamples(file("rec.wav")).value(), media::ToneInput::generate(10000));
}

// Only mono 16-bit at 8000 Hz yields a recorder; any other rate, channel count or sample width
// makes create return null.
TEST_F(AudioRecorderPlayerTest, OnlyTheVoiceFormatIsMade) {
    struct Case {
        int rate, channels, bits;
        bool made;
    };
    for (const auto& c : {Case{8000, 1, 16, true}, Case{44100, 1, 16, false}, Case{8000, 2, 16, false},
                          Case{8000, 1, 8, false}}) {
        media::RecordSettings settings{c.rate, c.channels, c.bits, true};
        EXPECT_EQ(AudioRecorder::create(file("x.wav"), settings) != nullptr, c.made)
            << c.rate << c.channels << c.bits;
    }
}

// With the input removed, prepare and record fail and stop does nothing, so the 16000-sample file
// (2.0 s) written before keeps its length.
TEST_F(AudioRecorderPlayerTest, WithoutAMicrophoneNothingStartsAndAnOldRecordingStays) {
    ASSERT_TRUE(media::writeWavFile(file("rec.wav"), media::ToneInput::generate(16000)));
    AudioDevices::removeInput();
    auto rec = recorder();
    EXPECT_FALSE(rec->prepareToRecord());
    EXPECT_FALSE(rec->record());
    EXPECT_FALSE(rec->isRecording());
    rec->stop();
    EXPECT_DOUBLE_EQ(media::wavDuration(file("rec.wav")).value(), 2.0);
}

TEST_F(AudioRecorderPlayerTest, AStartedRecordingReplacesTheOldFileAtOnce) {
    ASSERT_TRUE(media::writeWavFile(file("rec.wav"), media::ToneInput::generate(16000)));
    auto rec = recorder();
    ASSERT_TRUE(rec->prepareToRecord());
    ASSERT_TRUE(rec->record());
    EXPECT_DOUBLE_EQ(media::wavDuration(file("rec.wav")).value(), 0.0);
}

TEST_F(AudioRecorderPlayerTest, TheMeterGivesThePeakOfTheSamplesSinceTheLastUpdate) {
    media::Samples loudThenSilent = media::ToneInput::generate(800, 440.0, 1.0);
    loudThenSilent.resize(1600, 0);
    ASSERT_TRUE(media::writeWavFile(file("source.wav"), loudThenSilent));
    AudioDevices::setInputFactory(
        [this] { return std::make_unique<media::WavFileInput>(file("source.wav")); });
    auto rec = recorder();
    ASSERT_TRUE(rec->prepareToRecord());
    ASSERT_TRUE(rec->record());
    EXPECT_EQ(rec->peakPowerForChannel(0), AudioRecorder::kSilenceDb);
    time.advanceSeconds(0.1);
    rec->updateMeters();
    EXPECT_NEAR(rec->peakPowerForChannel(0), 0.0, 0.01);
    time.advanceSeconds(0.1);
    rec->updateMeters();
    EXPECT_EQ(rec->peakPowerForChannel(0), AudioRecorder::kSilenceDb);
    // Past the file's end the source is silence.
    time.advanceSeconds(0.3);
    rec->stop();
    EXPECT_DOUBLE_EQ(media::wavDuration(file("rec.wav")).value(), 0.5);
}

// 12000 samples last 1.5 s, so the player is still going at 1.4 s and ends at 1.5 s with one
// successful callback. A second play that is stopped by hand raises no further callback, even
// after its duration has passed.
TEST_F(AudioRecorderPlayerTest, APlayerEndsAfterTheSoundsDurationAndNotAfterAStop) {
    ASSERT_TRUE(media::writeWavFile(file("voice.wav"), media::ToneInput::generate(12000)));
    auto delegate = std::make_shared<FinishRecorder>();
    auto player = media::AudioPlayer::create(file("voice.wav"));
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->duration(), 1.5);
    player->setDelegate(delegate);
    ASSERT_TRUE(player->prepareToPlay());
    ASSERT_TRUE(player->play());
    time.advanceSeconds(1.4);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(delegate->ends, 0);
    time.advanceSeconds(0.1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(delegate->ends, 1);
    EXPECT_TRUE(delegate->lastSuccess);

    ASSERT_TRUE(player->play());
    time.advanceSeconds(0.5);
    player->stop();
    time.advanceSeconds(2);
    EXPECT_EQ(delegate->ends, 1);
}

// A missing file and a file holding only a RIFF tag both give null instead of a player.
TEST_F(AudioRecorderPlayerTest, APlayerIsOnlyMadeForAReadableVoiceFile) {
    EXPECT_EQ(media::AudioPlayer::create(file("missing.wav")), nullptr);
    ASSERT_TRUE(core::writeFileInPlace(file("junk.wav"), "RIFF...."));
    EXPECT_EQ(media::AudioPlayer::create(file("junk.wav")), nullptr);
}

// The session is shared by the whole process, so the test puts it back to inactive and Ambient at
// the end.
TEST(AudioSession, KeepsItsCategoryAndActivity) {
    auto& session = media::AudioSession::shared();
    session.setCategory(media::AudioSessionCategory::Playback);
    session.setActive(true);
    EXPECT_EQ(session.category(), media::AudioSessionCategory::Playback);
    EXPECT_TRUE(session.isActive());
    session.setActive(false);
    session.setCategory(media::AudioSessionCategory::Ambient);
}

} // namespace
