/*
 * Tests for drawing QR codes and reading them back. Codes are drawn at a size in points and a
 * scale, decode back to their text, are refused when they cannot be drawn, and are read only
 * inside a given pixel region of a frame.
 */
#include "platform/media/QRCodeDecoder.h"
#include "platform/media/QRCodeImage.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Numeric, URL, multi-byte UTF-8 and 300-byte texts each draw at 200 points times scale 2, so 400
// pixels a side, and each decodes to one string.
TEST(QRCodeTest, DrawnCodesReadBackToTheirText) {
    const std::string texts[] = {"123456789012345", "http://example.org/w?2001?x", "小明的手表",
                                 std::string(300, 'a')};
    media::QRCodeDecoder decoder;
    for (const std::string& text : texts) {
        const gfx::ImagePtr image = media::QRCodeImage::imageForText(text, 200, 2);
        ASSERT_NE(image, nullptr) << text;
        EXPECT_EQ(image->pixelWidth(), 400);
        EXPECT_EQ(image->pixelHeight(), 400);
        const auto found = decoder.decode(*image);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0], text);
    }
}

TEST(QRCodeTest, TheQuietZoneIsWhiteAndModulesAreBlack) {
    const gfx::ImagePtr image = media::QRCodeImage::imageForText("7", 116, 1);
    ASSERT_NE(image, nullptr);
    // Version 1 is 21 modules; with the quiet zone 29, so four whole pixels a module in 116 pixels.
    EXPECT_EQ(image->pixelARGB(2, 2), 0xffffffffu);
    EXPECT_EQ(image->pixelARGB(16, 16), 0xff000000u); // the finder pattern's corner
}

// An empty text, 8000 bytes (more than one code holds) and a 10-point size each give no picture.
TEST(QRCodeTest, NoPictureForWhatCannotBeDrawn) {
    EXPECT_EQ(media::QRCodeImage::imageForText("", 200), nullptr);
    EXPECT_EQ(media::QRCodeImage::imageForText(std::string(8000, 'x'), 200), nullptr);
    EXPECT_EQ(media::QRCodeImage::imageForText("123", 10), nullptr);
}

// The code covers pixels 120 to 520 across and 290 to 690 down. The band above 250 misses it, and
// so does the square at x 700, past the 640-pixel width.
TEST(QRCodeTest, OnlyTheRegionIsRead) {
    const gfx::ImagePtr frame =
        media::QRCodeImage::frameWithCode("2001", gfx::Size{320, 568}, gfx::Point{60, 145}, 200, 2);
    ASSERT_NE(frame, nullptr);
    media::QRCodeDecoder decoder;
    EXPECT_EQ(decoder.decode(*frame, gfx::Rect(120, 290, 400, 400)), std::vector<std::string>{"2001"});
    EXPECT_TRUE(decoder.decode(*frame, gfx::Rect(0, 0, 640, 250)).empty());
    EXPECT_TRUE(decoder.decode(*frame, gfx::Rect(700, 0, 50, 50)).empty());
}

} // namespace
