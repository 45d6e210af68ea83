/*
 * Records by clock time: record starts the input and writes an empty WAV at the path, takeCaptured
 * pulls as many samples as the time since record calls for, and stop pulls the rest, closes the
 * input and writes every sample taken. updateMeters pulls samples the same way and measures only
 * those that are new since its last call.
 */
#include "platform/media/AudioRecorder.h"

#include "platform/media/AudioDevices.h"

#include <cmath>
#include <cstdlib>

namespace media {

std::unique_ptr<AudioRecorder> AudioRecorder::create(std::string path, const RecordSettings& settings) {
    if (settings.sampleRate != kVoiceSampleRate || settings.channels != 1 || settings.bitDepth != 16 ||
        path.empty())
        return nullptr;
    return std::unique_ptr<AudioRecorder>(new AudioRecorder(std::move(path), settings.meteringEnabled));
}

AudioRecorder::AudioRecorder(std::string path, bool metering) : path_(std::move(path)), metering_(metering) {}

AudioRecorder::~AudioRecorder() {
    stop();
}

bool AudioRecorder::prepareToRecord() {
    if (recording_)
        return true;
    if (!input_)
        input_ = AudioDevices::makeInput();
    prepared_ = input_ != nullptr;
    return prepared_;
}

bool AudioRecorder::record() {
    if (recording_)
        return true;
    if (!prepared_ || !input_->start())
        return false;
    if (!writeWavFile(path_, {})) {
        input_->stop();
        return false;
    }
    samples_.clear();
    metered_ = 0;
    peakDb_ = kSilenceDb;
    started_ = core::monotonicNow();
    recording_ = true;
    return true;
}

void AudioRecorder::stop() {
    if (!recording_)
        return;
    takeCaptured();
    input_->stop();
    recording_ = false;
    // A new recording needs prepareToRecord again.
    prepared_ = false;
    writeWavFile(path_, samples_);
}

void AudioRecorder::takeCaptured() {
    const auto elapsed = std::chrono::duration<double>(core::monotonicNow() - started_).count();
    // Samples due by now: 0.5 s gives 4000, and with 3000 already held the input is asked for
    // 1000. The tiny addend keeps a product that lands just under a whole number from losing a
    // sample to the cast.
    const auto dueTotal = static_cast<std::size_t>(std::max(0.0, elapsed) * kVoiceSampleRate + 1e-6);
    input_->readCaptured(dueTotal > samples_.size() ? dueTotal - samples_.size() : 0, samples_);
}

void AudioRecorder::updateMeters() {
    if (!recording_ || !metering_)
        return;
    takeCaptured();
    if (samples_.size() == metered_)
        return;
    int peak = 0;
    for (std::size_t i = metered_; i < samples_.size(); ++i)
        peak = std::max(peak, std::abs(int{samples_[i]}));
    metered_ = samples_.size();
    // Full scale 32767 gives 0 dB and 16384 about -6 dB; a peak of zero would give log10(0), hence
    // the silence floor.
    peakDb_ = peak == 0 ? kSilenceDb : 20.0 * std::log10(peak / 32767.0);
}

double AudioRecorder::peakPowerForChannel(int channel) const {
    return channel == 0 ? peakDb_ : kSilenceDb;
}

} // namespace media
