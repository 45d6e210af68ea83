/*
 * Plays a WAV file's samples through an output from AudioDevices and ends playback with a one-shot
 * timer set to the sound's duration. The timer holds only a weak reference, so a player that is
 * released is not kept alive and its destructor stops the sound. create reads the whole file
 * before a player exists, and a file that cannot be read gives no player.
 */
#include "platform/media/AudioPlayer.h"

#include "platform/core/Timer.h"
#include "platform/media/AudioDevices.h"

namespace media {

std::shared_ptr<AudioPlayer> AudioPlayer::create(const std::string& path) {
    auto samples = readWavSamples(path);
    if (!samples)
        return nullptr;
    // Always shared-owned, which play needs for weak_from_this.
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(*samples)));
}

AudioPlayer::AudioPlayer(Samples samples) : samples_(std::move(samples)) {}

AudioPlayer::~AudioPlayer() {
    stop();
}

double AudioPlayer::duration() const {
    // The number of samples divided by the sample rate.
    return static_cast<double>(samples_.size()) / kVoiceSampleRate;
}

bool AudioPlayer::prepareToPlay() {
    // The output is made once and reused for every later play.
    if (!output_)
        output_ = AudioDevices::makeOutput();
    return output_ != nullptr;
}

bool AudioPlayer::play() {
    // A second play while playing neither restarts nor reschedules the sound.
    if (playing_)
        return true;
    if (!prepareToPlay() || !output_->start(samples_))
        return false;
    playing_ = true;
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    endTimer_ = core::Timer::scheduledTimer(duration(), false, [weak](core::Timer&) {
        if (auto player = weak.lock())
            player->finish();
    });
    return true;
}

void AudioPlayer::stop() {
    if (endTimer_)
        endTimer_->invalidate();
    endTimer_.reset();
    if (!playing_)
        return;
    playing_ = false;
    output_->stop();
}

void AudioPlayer::finish() {
    // The timer has fired and does not repeat, so it only needs releasing here.
    endTimer_.reset();
    if (!playing_)
        return;
    playing_ = false;
    output_->stop();
    // Only a natural end reaches the delegate; stop never calls it.
    if (auto delegate = delegate_.lock())
        delegate->audioPlayerDidFinishPlaying(*this, true);
}

} // namespace media
