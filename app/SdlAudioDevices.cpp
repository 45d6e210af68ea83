#include "app/SdlAudioDevices.h"

#include "platform/media/AudioDevices.h"
#include "platform/ui/render/SdlLibrary.h"

#include <memory>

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

} // namespace

bool SdlAudioDevices::install() {
    const SdlLibrary* sdl = SdlLibrary::load();
    if (!sdl || sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    media::AudioDevices::setInputFactory([sdl] { return std::make_unique<SdlAudioInput>(*sdl); });
    media::AudioDevices::setOutputFactory([sdl] { return std::make_unique<SdlAudioOutput>(*sdl); });
    return true;
}

void SdlAudioDevices::remove() {
    media::AudioDevices::setInputFactory(nullptr);
    media::AudioDevices::setOutputFactory(nullptr);
    if (const SdlLibrary* sdl = SdlLibrary::load())
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
}
