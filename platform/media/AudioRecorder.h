#pragma once

#include "platform/core/Clock.h"
#include "platform/media/AudioInput.h"

#include <memory>
#include <optional>
#include <string>

namespace media {

// What a recorder is asked to write. Only linear PCM, 8000 Hz, one channel, 16 bits is made.
struct RecordSettings {
    int sampleRate = kVoiceSampleRate;
    int channels = 1;
    int bitDepth = 16;
    bool meteringEnabled = false;
};

// Records from the installed input (AudioDevices) into a WAV file of signed 16-bit samples at
// 8000 Hz, mono. What was captured is taken by the clock's time since record(), so a generated
// source records exactly as long as virtual time ran. The file is written on stop().
//
// Threads: create, use and destroy it on one thread (the screen's main thread).
class AudioRecorder {
public:
    // Nothing for settings of another format.
    static std::unique_ptr<AudioRecorder> create(std::string path, const RecordSettings& settings);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Opens the input; false when there is none or it does not start.
    bool prepareToRecord();
    // Starts (after a successful prepare), replacing the file with an empty recording at once, so
    // that an earlier recording is never taken for this one. False when not prepared.
    bool record();
    // Ends the recording and writes the file; nothing when it was not recording.
    void stop();
    bool isRecording() const { return recording_; }

    void setMeteringEnabled(bool enabled) { metering_ = enabled; }
    // Takes what was captured since the last update and measures its peak.
    void updateMeters();
    // The peak of the samples taken at the last update, in dB below full scale (-160 for silence).
    double peakPowerForChannel(int channel) const;

    static constexpr double kSilenceDb = -160.0;

private:
    AudioRecorder(std::string path, bool metering);
    void takeCaptured();

    std::string path_;
    bool metering_;
    std::unique_ptr<AudioInput> input_;
    bool prepared_ = false;
    bool recording_ = false;
    core::MonoTime started_{};
    Samples samples_;
    std::size_t metered_ = 0;
    double peakDb_ = kSilenceDb;
};

} // namespace media
