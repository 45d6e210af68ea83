#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// The one sample format the chat records, converts and plays: 8000 Hz, mono, signed 16-bit PCM.
inline constexpr int kVoiceSampleRate = 8000;

using Samples = std::vector<std::int16_t>;

// Reads a RIFF WAV file's samples, walking its chunks to "fmt " and "data" (others, such as "LIST",
// are skipped). Only 8000 Hz mono 16-bit PCM is accepted: any other format, a missing chunk or a
// file that is not RIFF WAVE answers nothing. A "data" chunk cut short yields the samples present.
std::optional<Samples> readWavSamples(const std::string& path);
std::optional<Samples> parseWav(std::string_view bytes);

// The canonical 44-byte header and the samples (little-endian).
std::string wavBytes(const Samples& samples);
// Written in place of the file, 0600; false when it cannot be written.
bool writeWavFile(const std::string& path, const Samples& samples);

// The length of the file's sound in seconds, or nothing when it is no readable WAV of our format.
std::optional<double> wavDuration(const std::string& path);

} // namespace media
