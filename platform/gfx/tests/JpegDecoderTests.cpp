#include "platform/gfx/JpegDecoder.h"
#include "simulator/JpegPicture.h"

#include <gtest/gtest.h>

namespace {

// The picture with the frame header's height and width replaced.
std::string withDeclaredSize(std::string jpeg, std::uint16_t width, std::uint16_t height) {
    const std::size_t frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

TEST(JpegDecoderTest, DecodesOurPicturesAtTheirSize) {
    const std::string jpeg = simulator::jpegPicture(64, 48, 3);
    const auto size = gfx::JpegDecoder::pixelSize(jpeg);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, 64u);
    EXPECT_EQ(size->second, 48u);
    const auto image = gfx::JpegDecoder::decode(jpeg, 4096);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 64);
    EXPECT_EQ(image->size().height, 48);
    EXPECT_EQ(image->pixelARGB(0, 0) >> 24, 0xFFu);
}

TEST(JpegDecoderTest, BadBodiesAreNoPictureAndNeverEndTheProcess) {
    const std::string jpeg = simulator::jpegPicture(64, 48, 3);
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t cap;
    };
    const std::vector<Case> cases{
        {"empty", "", 4096},
        {"a start marker alone", "\xFF\xD8", 4096},
        {"cut in the header", jpeg.substr(0, 30), 4096},
        {"garbage after the marker", std::string("\xFF\xD8") + std::string(200, 'x'), 4096},
        {"larger than the cap", jpeg, 32},
        {"a huge declared size", withDeclaredSize(jpeg, 60000, 60000), 4096},
        {"a zero declared size", withDeclaredSize(jpeg, 0, 48), 4096},
        {"no JPEG at all", "\x89PNG\r\n\x1a\n", 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gfx::JpegDecoder::decode(c.bytes, c.cap), nullptr);
    }
    // A body cut in its scan data still yields its rows, grey past the cut, as libjpeg warns and goes on.
    const std::string large = simulator::jpegPicture(640, 480, 3);
    EXPECT_NE(gfx::JpegDecoder::decode(large.substr(0, large.size() * 3 / 4), 4096), nullptr);
}

} // namespace
