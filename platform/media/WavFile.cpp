/*
 * Reads and writes mono 16-bit 8000 Hz WAV files: parseWav walks RIFF chunks and accepts samples
 * only after a matching "fmt " chunk, wavBytes builds the fixed 44-byte layout, and the file
 * helpers wrap them with core's file reading and writing.
 */
#include "platform/media/WavFile.h"

#include "platform/core/Paths.h"

#include <algorithm>

namespace media {

namespace {

constexpr std::size_t kChunkHeader = 8;

// Callers must ensure four bytes exist from at; nothing here checks the bounds.
std::uint32_t readLe32(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
}

std::uint16_t readLe16(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
}

void appendLe32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void appendLe16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

bool isVoiceFormat(std::string_view fmt) {
    constexpr std::uint16_t kPcm = 1;
    constexpr std::uint16_t kExtensible = 0xFFFE;
    // The first 16 bytes hold the tag at 0, channels at 2, sample rate at 4 and bits per sample at
    // 14.
    if (fmt.size() < 16)
        return false;
    const auto tag = readLe16(fmt, 0);
    return (tag == kPcm || tag == kExtensible) && readLe16(fmt, 2) == 1 &&
           readLe32(fmt, 4) == static_cast<std::uint32_t>(kVoiceSampleRate) && readLe16(fmt, 14) == 16;
}

} // namespace

std::optional<Samples> parseWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    bool formatSeen = false;
    std::size_t at = 12;
    while (at + kChunkHeader <= bytes.size()) {
        const auto id = bytes.substr(at, 4);
        const std::size_t size = readLe32(bytes, at + 4);
        const std::size_t body = at + kChunkHeader;
        // A chunk that claims more than the file holds is read only as far as the file goes.
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            if (!isVoiceFormat(bytes.substr(body, available)))
                return std::nullopt;
            formatSeen = true;
        } else if (id == "data") {
            if (!formatSeen)
                return std::nullopt;
            // An odd trailing byte is dropped: 601 bytes present give 300 samples.
            Samples samples(available / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(readLe16(bytes, body + 2 * i));
            return samples;
        }
        // Chunks are padded to an even size.
        const std::size_t next = body + size + (size & 1);
        // An offset that does not move forward ends the walk instead of looping.
        if (next <= at)
            break;
        at = next;
    }
    return std::nullopt;
}

std::optional<Samples> readWavSamples(const std::string& path) {
    const auto bytes = core::readFile(path);
    if (!bytes)
        return std::nullopt;
    return parseWav(*bytes);
}

std::string wavBytes(const Samples& samples) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size counts everything after its own eight bytes: 8000 samples give 16000 data
    // bytes, 16036 here and a 16044-byte file.
    appendLe32(out, 36 + dataSize);
    out += "WAVEfmt ";
    appendLe32(out, 16);
    appendLe16(out, 1);
    appendLe16(out, 1);
    appendLe32(out, kVoiceSampleRate);
    // Byte rate and block align follow from one 16-bit channel: 16000 bytes a second, 2 bytes a
    // frame.
    appendLe32(out, kVoiceSampleRate * 2);
    appendLe16(out, 2);
    appendLe16(out, 16);
    out += "data";
    appendLe32(out, dataSize);
    for (const auto sample : samples)
        appendLe16(out, static_cast<std::uint16_t>(sample));
    return out;
}

bool writeWavFile(const std::string& path, const Samples& samples) {
    return core::writeFileInPlace(path, wavBytes(samples));
}

std::optional<double> wavDuration(const std::string& path) {
    const auto samples = readWavSamples(path);
    if (!samples)
        return std::nullopt;
    // 16000 samples make 2.0 seconds.
    return static_cast<double>(samples->size()) / kVoiceSampleRate;
}

} // namespace media
