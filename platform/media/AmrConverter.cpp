/*
 * Converts between WAV samples and AMR-NB files through the dynamically loaded codec. encode cuts
 * the samples into fixed frames and writes each at the 12.2 kbit/s mode. decode walks frame by
 * frame, sizing each frame by its type byte through payloadBytes. wavToAmr and amrToWav wrap these
 * with file reads and writes. The codec states are held in unique_ptrs whose deleters call the
 * matching exit function, so every return path frees them.
 */
#include "platform/media/AmrConverter.h"

#include "platform/core/Paths.h"
#include "platform/media/AmrLibrary.h"

#include <algorithm>
#include <array>
#include <memory>

namespace media {

namespace {

// Frees an encoder state through the library it came from; it keeps a reference, so the library
// must outlive the unique_ptr.
struct EncoderExit {
    const AmrLibrary& amr;
    void operator()(void* state) const { amr.Encoder_Interface_exit(state); }
};
struct DecoderExit {
    const AmrLibrary& amr;
    void operator()(void* state) const { amr.Decoder_Interface_exit(state); }
};

} // namespace

// Masking to the low four bits keeps any argument inside the 16-entry table.
std::size_t AmrConverter::payloadBytes(unsigned frameType) {
    // Modes 0 to 7, comfort noise of the three codecs, reserved types and "no data".
    static constexpr std::array<std::size_t, 16> kSizes = {12, 13, 15, 17, 19, 20, 26, 31,
                                                           5,  6,  5,  5,  0,  0,  0,  0};
    return kSizes[frameType & 0x0F];
}

std::optional<std::string> AmrConverter::encode(const Samples& samples) {
    // Whole frames only: 400 samples give 2 frames, and the last 80 samples are dropped.
    const std::size_t frames = samples.size() / kSamplesPerFrame;
    const AmrLibrary* amr = AmrLibrary::load();
    // Fewer than 160 samples, or a codec that cannot be loaded, gives no file at all rather than a
    // header-only file.
    if (frames == 0 || amr == nullptr)
        return std::nullopt;
    // The argument turns off discontinuous transmission, so every frame is a full speech frame.
    std::unique_ptr<void, EncoderExit> encoder(amr->Encoder_Interface_init(0), EncoderExit{*amr});
    if (!encoder)
        return std::nullopt;
    // Sized up front for the header plus one fixed-size frame each: 2 frames give 6 + 64 = 70
    // bytes.
    std::string out(kHeader.size() + frames * kFrameBytes122, '\0');
    out.replace(0, kHeader.size(), kHeader);
    auto* cursor = reinterpret_cast<unsigned char*>(out.data()) + kHeader.size();
    // The encoder writes at most one frame of its largest mode.
    std::array<unsigned char, 64> frame{};
    for (std::size_t i = 0; i < frames; ++i) {
        const int written = amr->Encoder_Interface_Encode(
            encoder.get(), MR122, samples.data() + i * kSamplesPerFrame, frame.data(), 0);
        // Any other byte count means the encoder did not write a full frame at the fixed mode; the
        // whole encode then fails rather than writing a file with a gap.
        if (written != static_cast<int>(kFrameBytes122))
            return std::nullopt;
        std::copy_n(frame.data(), kFrameBytes122, cursor);
        cursor += kFrameBytes122;
    }
    return out;
}

std::optional<Samples> AmrConverter::decode(std::string_view amr) {
    const AmrLibrary* codec = AmrLibrary::load();
    // A missing header or codec gives nothing; a header with no frames gives an empty but present
    // set of samples.
    if (amr.substr(0, kHeader.size()) != kHeader || codec == nullptr)
        return std::nullopt;
    std::unique_ptr<void, DecoderExit> decoder(codec->Decoder_Interface_init(), DecoderExit{*codec});
    if (!decoder)
        return std::nullopt;
    Samples samples;
    // Assumes 32-byte frames; files with smaller frames just make the vector grow further.
    samples.reserve((amr.size() / kFrameBytes122 + 1) * kSamplesPerFrame);
    std::size_t at = kHeader.size();
    while (at < amr.size()) {
        // The frame type sits in bits 3 to 6 of the first byte of each frame.
        const auto type = static_cast<unsigned>(static_cast<unsigned char>(amr[at]) >> 3) & 0x0F;
        const std::size_t size = 1 + payloadBytes(type);
        // A frame that runs past the end stops decoding; the samples decoded so far are still
        // returned.
        if (at + size > amr.size())
            break;
        const std::size_t start = samples.size();
        // Each frame, whatever its size, decodes to one frame's worth of samples.
        samples.resize(start + kSamplesPerFrame);
        codec->Decoder_Interface_Decode(decoder.get(),
                                        reinterpret_cast<const unsigned char*>(amr.data() + at),
                                        samples.data() + start, 0);
        at += size;
    }
    return samples;
}

bool AmrConverter::wavToAmr(const std::string& wavPath, const std::string& amrPath) {
    const auto samples = readWavSamples(wavPath);
    if (!samples)
        return false;
    const auto amr = encode(*samples);
    // Fails when encode yields nothing, such as a WAV shorter than one frame, or when the write
    // fails.
    return amr && core::writeFileInPlace(amrPath, *amr);
}

bool AmrConverter::amrToWav(const std::string& amrPath, const std::string& wavPath) {
    const auto amr = core::readFile(amrPath);
    if (!amr)
        return false;
    const auto samples = decode(*amr);
    return samples && writeWavFile(wavPath, *samples);
}

} // namespace media
