#pragma once

#include "platform/media/AudioOutput.h"

#include <memory>
#include <string>

namespace core {
class Timer;
}

namespace media {

class AudioPlayer;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The sound has played to its end (not called after stop()).
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& /*player*/, bool /*successfully*/) {}
};

// Plays a WAV file (8000 Hz mono 16-bit) through the installed output (AudioDevices). The end comes
// after the sound's duration on the clock, so a silent output ends on virtual time in tests.
//
// Threads: create, play, stop and destroy it on the main thread; the delegate hears the end there.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // Nothing when the file is no WAV of that format.
    static std::shared_ptr<AudioPlayer> create(const std::string& path);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool prepareToPlay();
    // False when the output cannot play.
    bool play();
    // Stops without reporting an end.
    void stop();
    bool isPlaying() const { return playing_; }
    double duration() const;

private:
    explicit AudioPlayer(Samples samples);
    void finish();

    Samples samples_;
    std::unique_ptr<AudioOutput> output_;
    std::weak_ptr<AudioPlayerDelegate> delegate_;
    std::shared_ptr<core::Timer> endTimer_;
    bool playing_ = false;
};

} // namespace media
