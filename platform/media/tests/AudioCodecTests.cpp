/*
 * Tests for the voice audio path: WAV bytes are parsed or rejected by their format, WAV files that
 * are written read back with their length, and the AMR converter encodes 8 kHz samples into
 * 160-sample frames and decodes them again. Small helpers build RIFF bytes by hand, so each case
 * shows the exact chunk layout the parser meets. File tests run inside a temporary home, with
 * paths built by file(). Every conversion that cannot succeed must return false and leave no
 * output behind.
 */
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/media/AmrConverter.h"
#include "platform/media/ToneInput.h"
#include "platform/media/WavFile.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using media::AmrConverter;
using media::Samples;

// Little-endian, lowest byte first: 0x12345678 gives the bytes 0x78 0x56 0x34 0x12, the order that
// RIFF sizes and rates use.
std::string le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

std::string le16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A chunk is its four-letter id, its body size, the body, and one zero pad byte when the size is
// odd. The size field counts the body without the pad, so "abc" gives size 3 followed by four body
// bytes.
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}

// The byte rate and block align are derived from the other fields: mono 16-bit at 8000 Hz gives
// 8000 * 1 * 16 / 8 = 16000 bytes a second and a block of 2 bytes.
std::string fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
           le16(static_cast<std::uint16_t>(channels * bits / 8)) + le16(bits);
}

// The RIFF size counts the "WAVE" tag plus the chunks, so an empty chunk list gives a size of 4.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// Two 16-bit samples, 1 and then 0xFFFF, which reads as -1 in two's complement.
const std::string kTwoSamples = le16(1) + le16(0xFFFF);

class AudioCodecTest : public core::testing::TemporaryHome {
protected:
    std::string file(const std::string& name) const { return (home() / name).string(); }
};

TEST(WavFile, ReadsOnlyTheVoiceFormatByWalkingItsChunks) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<Samples> expected;
    };
    // Only mono 16-bit PCM at 8000 Hz reads. A data chunk that claims 100 bytes but holds five
    // yields the two whole samples present and drops the lone byte. Any of these reads as nothing:
    // fmt after data, no data chunk, a wrong magic, or a chunk size running far past the end.
    const Case cases[] = {
        {"plain", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", kTwoSamples)), Samples{1, -1}},
        {"a chunk before data, odd-sized and padded",
         riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("LIST", "abc") + chunk("data", kTwoSamples)),
         Samples{1, -1}},
        {"data cut short",
         riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + "data" + le32(100) + kTwoSamples + "x"),
         Samples{1, -1}},
        {"stereo", riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", kTwoSamples)), std::nullopt},
        {"44.1 kHz", riff(chunk("fmt ", fmtBody(1, 1, 44100, 16)) + chunk("data", kTwoSamples)),
         std::nullopt},
        {"8-bit", riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", kTwoSamples)), std::nullopt},
        {"float", riff(chunk("fmt ", fmtBody(3, 1, 8000, 16)) + chunk("data", kTwoSamples)), std::nullopt},
        {"data before fmt", riff(chunk("data", kTwoSamples) + chunk("fmt ", fmtBody(1, 1, 8000, 16))),
         std::nullopt},
        {"no data", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16))), std::nullopt},
        {"not RIFF", "RIFX" + riff("").substr(4), std::nullopt},
        {"empty", "", std::nullopt},
        {"a chunk size past the end",
         riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + "JUNK" + le32(0xFFFFFFF0u)), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(media::parseWav(c.bytes), c.expected) << c.what;
}

// 12000 samples at 8000 Hz last 1.5 seconds; a missing file has no duration rather than a duration
// of zero.
TEST_F(AudioCodecTest, AWrittenWavReadsBackWithItsDuration) {
    const auto tone = media::ToneInput::generate(12000);
    ASSERT_TRUE(media::writeWavFile(file("tone.wav"), tone));
    EXPECT_EQ(media::readWavSamples(file("tone.wav")), tone);
    EXPECT_DOUBLE_EQ(media::wavDuration(file("tone.wav")).value(), 1.5);
    EXPECT_EQ(media::wavDuration(file("missing.wav")), std::nullopt);
}

TEST_F(AudioCodecTest, FifteenSecondsOfToneRoundTripThroughAmr) {
    // 15 * 8000 + 100 = 120100 samples make 750 whole frames of 160 (120000 samples), with 100
    // left over.
    ASSERT_TRUE(media::writeWavFile(file("in.wav"), media::ToneInput::generate(15 * 8000 + 100)));
    ASSERT_TRUE(AmrConverter::wavToAmr(file("in.wav"), file("out.amr")));
    const auto amr = core::readFile(file("out.amr")).value();
    // 750 frames of 32 bytes after the header; the 100 samples of a short last group are dropped.
    ASSERT_EQ(amr.size(), 24006u);
    EXPECT_EQ(amr.substr(0, 6), "#!AMR\n");
    // After the six-byte header, every 32-byte step lands on a frame's first byte, which must be
    // the same type byte for each frame.
    for (std::size_t at = 6; at < amr.size(); at += 32)
        ASSERT_EQ(static_cast<unsigned char>(amr[at]), 0x3Cu) << at;

    ASSERT_TRUE(AmrConverter::amrToWav(file("out.amr"), file("back.wav")));
    const auto back = media::readWavSamples(file("back.wav")).value();
    // Decoding gives 160 samples per frame, so 750 frames make 120000 samples, not the 120100 that
    // were written.
    ASSERT_EQ(back.size(), 750u * 160);
    // The decoded tone is loud where the source was (speech coding is not sample-exact).
    int peak = 0;
    // The scan starts one second in, at sample 8000, and keeps the largest magnitude, widened to
    // int before abs.
    for (std::size_t i = 8000; i < back.size(); ++i)
        peak = std::max(peak, std::abs(int{back[i]}));
    EXPECT_GT(peak, 8000);
}

// 159 samples cannot fill one frame, so nothing is encoded; 160 samples give the 6-byte header
// plus one 32-byte frame.
TEST(AmrConverter, EncodingNeedsOneWholeFrame) {
    EXPECT_EQ(AmrConverter::encode(media::ToneInput::generate(159)), std::nullopt);
    EXPECT_EQ(AmrConverter::encode(media::ToneInput::generate(160)).value().size(), 6u + 32);
}

TEST(AmrConverter, DecodesEveryModeByItsFrameSizeAndEndsCleanlyOnACutFrame) {
    const auto encoded = AmrConverter::encode(media::ToneInput::generate(3 * 160)).value();
    // The first 12.2 frame is cut from a real encoding so the mixed stream below can reuse it.
    const std::string frame122 = encoded.substr(6, 32);
    // Mode 0 (4.75 kbit/s): type byte 0x04 and 12 payload bytes; a "no data" frame is the type byte alone.
    const std::string frame475 = std::string(1, '\x04') + std::string(12, '\x55');
    const std::string noData(1, '\x7C');
    struct Case {
        const char* what;
        std::string amr;
        std::optional<std::size_t> samples;
    };
    // The no-data frame still counts as a frame of 160 samples, so four mixed frames decode to
    // 640. The encoding holds 6 + 3 * 32 = 102 bytes, and cutting 5 leaves the third frame
    // incomplete, so decoding stops after two frames. The header alone is a valid empty stream,
    // while a missing or wide-band header fails.
    const Case cases[] = {
        {"12.2 frames", encoded, 3 * 160},
        {"a frame of another mode between them", "#!AMR\n" + frame122 + frame475 + noData + frame122,
         4 * 160},
        {"a last frame cut short", encoded.substr(0, encoded.size() - 5), 2 * 160},
        {"the header alone", "#!AMR\n", 0},
        {"no header", encoded.substr(6), std::nullopt},
        {"a wide-band header", "#!AMR-WB\n" + frame122, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = AmrConverter::decode(c.amr);
        // Presence is asserted first so the size is only read from a value that was decoded.
        ASSERT_EQ(decoded.has_value(), c.samples.has_value()) << c.what;
        if (decoded) {
            EXPECT_EQ(decoded->size(), *c.samples) << c.what;
        }
    }
}

// Each failing conversion returns false: stereo input, fewer than 160 samples, a missing source,
// or bytes without the AMR header. Neither output file may exist afterwards.
TEST_F(AudioCodecTest, FileConversionsReportWhatTheyCannotDo) {
    ASSERT_TRUE(core::writeFileInPlace(
        file("stereo.wav"), riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", kTwoSamples))));
    ASSERT_TRUE(core::writeFileInPlace(file("plain.amr"), "not an amr file"));
    ASSERT_TRUE(media::writeWavFile(file("short.wav"), media::ToneInput::generate(100)));
    EXPECT_FALSE(AmrConverter::wavToAmr(file("stereo.wav"), file("a.amr")));
    EXPECT_FALSE(AmrConverter::wavToAmr(file("short.wav"), file("a.amr")));
    EXPECT_FALSE(AmrConverter::wavToAmr(file("missing.wav"), file("a.amr")));
    EXPECT_FALSE(AmrConverter::amrToWav(file("plain.amr"), file("a.wav")));
    EXPECT_FALSE(AmrConverter::amrToWav(file("missing.amr"), file("a.wav")));
    EXPECT_FALSE(std::filesystem::exists(file("a.amr")));
    EXPECT_FALSE(std::filesystem::exists(file("a.wav")));
}

} // namespace
