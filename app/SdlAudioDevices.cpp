#include "app/SdlAudioDevices.h"

#include "platform/media/AudioDevices.h"
#include "platform/ui/render/SdlLibrary.h"

#include <memory>
#include <mutex>

using ui::render::SdlLibrary;

namespace {

SDL_AudioSpec voiceFormat() {
    SDL_AudioSpec format{};
    format.freq = media::kVoiceSampleRate;
    format.format = AUDIO_S16SYS;
    format.channels = 1;
    format.samples = 512;
    return format;
}

// A capture or playback device in the voice format; 0 when it does not open.
SDL_AudioDeviceID openVoice(const SdlLibrary& sdl, bool capture) {
    const SDL_AudioSpec wanted = voiceFormat();
    SDL_AudioSpec obtained{};
    return sdl.OpenAudioDevice(nullptr, capture ? 1 : 0, &wanted, &obtained, 0);
}

void closeDevice(const SdlLibrary& sdl, SDL_AudioDeviceID& device) {
    if (device != 0)
        sdl.CloseAudioDevice(device);
    device = 0;
}

class SdlAudioInput final : public media::AudioInput {
public:
    explicit SdlAudioInput(const SdlLibrary& sdl) : sdl_(sdl) {}
    ~SdlAudioInput() override { stop(); }

    bool start() override {
        stop();
        device_ = openVoice(sdl_, true);
        if (device_ == 0)
            return false;
        sdl_.PauseAudioDevice(device_, 0);
        return true;
    }
    void stop() override { closeDevice(sdl_, device_); }
    // What the microphone captured; the clock's count does not apply to a real device.
    void readCaptured(std::size_t, media::Samples& out) override {
        if (device_ == 0)
            return;
        std::int16_t buffer[1024];
        while (const Uint32 bytes = sdl_.DequeueAudio(device_, buffer, sizeof buffer)) {
            out.insert(out.end(), buffer, buffer + bytes / sizeof(std::int16_t));
            if (bytes < sizeof buffer)
                break;
        }
    }

private:
    const SdlLibrary& sdl_;
    SDL_AudioDeviceID device_ = 0;
};

class SdlAudioOutput final : public media::AudioOutput {
public:
    explicit SdlAudioOutput(const SdlLibrary& sdl) : sdl_(sdl) {}
    ~SdlAudioOutput() override { closeDevice(sdl_, device_); }

    bool start(const media::Samples& samples) override {
        if (device_ == 0) {
            device_ = openVoice(sdl_, false);
            if (device_ == 0)
                return false;
        }
        sdl_.ClearQueuedAudio(device_);
        if (sdl_.QueueAudio(device_, samples.data(),
                            static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) != 0)
            return false;
        sdl_.PauseAudioDevice(device_, 0);
        return true;
    }
    void stop() override {
        if (device_ != 0)
            sdl_.ClearQueuedAudio(device_);
    }

private:
    const SdlLibrary& sdl_;
    SDL_AudioDeviceID device_ = 0;
};

// SDL's audio, initialised at the first voice recorded or played (it starts threads of its own and the
// sound server's), once; remove() takes it down again when it was.
class SdlAudio {
public:
    static SdlAudio& shared() {
        static auto* audio = new SdlAudio(); // never destroyed: a voice may still end at exit
        return *audio;
    }
    bool started(const SdlLibrary& sdl) {
        std::lock_guard lock(mutex_);
        if (!tried_) {
            tried_ = true;
            started_ = sdl.InitSubSystem(SDL_INIT_AUDIO) == 0;
        }
        return started_;
    }
    void stop(const SdlLibrary& sdl) {
        std::lock_guard lock(mutex_);
        if (started_)
            sdl.QuitSubSystem(SDL_INIT_AUDIO);
        tried_ = started_ = false;
    }

private:
    std::mutex mutex_;
    bool tried_ = false;
    bool started_ = false;
};

// Without SDL's audio the defaults come back: the recording is a generated tone, the speaker silent.
void useDefaults() {
    media::AudioDevices::setInputFactory(nullptr);
    media::AudioDevices::setOutputFactory(nullptr);
}

} // namespace

bool SdlAudioDevices::install() {
    const SdlLibrary* sdl = SdlLibrary::load();
    if (!sdl)
        return false;
    media::AudioDevices::setInputFactory([sdl]() -> std::unique_ptr<media::AudioInput> {
        if (SdlAudio::shared().started(*sdl))
            return std::make_unique<SdlAudioInput>(*sdl);
        useDefaults();
        return media::AudioDevices::makeInput();
    });
    media::AudioDevices::setOutputFactory([sdl]() -> std::unique_ptr<media::AudioOutput> {
        if (SdlAudio::shared().started(*sdl))
            return std::make_unique<SdlAudioOutput>(*sdl);
        useDefaults();
        return media::AudioDevices::makeOutput();
    });
    return true;
}

void SdlAudioDevices::remove() {
    useDefaults();
    if (const SdlLibrary* sdl = SdlLibrary::load())
        SdlAudio::shared().stop(*sdl);
}
