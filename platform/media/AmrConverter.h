#pragma once

#include "platform/media/WavFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace media {

// The converter between WAV and AMR-NB files over opencore-amr (opened with the first conversion;
// without it nothing converts). An AMR file is the header "#!AMR\n" and its frames, each a
// frame-type byte and that type's payload. Encoding writes the 12.2 kbit/s mode (32-byte frames, one
// per 160 samples) without discontinuous transmission; decoding takes every mode by its frame-type
// size. Stateless: any thread may call it.
class AmrConverter {
public:
    static constexpr std::string_view kHeader = "#!AMR\n";
    static constexpr std::size_t kSamplesPerFrame = 160;
    static constexpr std::size_t kFrameBytes122 = 32;

    // The AMR file of the samples; a short last group is dropped. Nothing when no frame results.
    static std::optional<std::string> encode(const Samples& samples);
    // The samples of an AMR file; nothing without the header. A frame cut short ends the sound
    // cleanly after the last whole frame.
    static std::optional<Samples> decode(std::string_view amr);

    // WAV (8000 Hz mono 16-bit) to AMR; false when the WAV is unreadable, no frame was written or
    // the file cannot be written.
    static bool wavToAmr(const std::string& wavPath, const std::string& amrPath);
    // AMR to WAV; false when the input cannot be read or lacks the header, or the WAV cannot be written.
    static bool amrToWav(const std::string& amrPath, const std::string& wavPath);

    // The payload size after the frame-type byte for a frame type (0 to 15), as the file format has it.
    static std::size_t payloadBytes(unsigned frameType);
};

} // namespace media
