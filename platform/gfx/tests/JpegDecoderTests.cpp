/*
 * Tests the JPEG decoder's three ways of reading a picture: decode at once, decodeWhenDrawn, which
 * reads only the header up front, and decodeReduced, which reads at a fraction of the pixels.
 * Pictures come from the simulator's generator, so their colours can be predicted. Two helpers
 * patch bytes of a generated body to make headers that lie about the size, or scans that cannot
 * decode. Most checks compare the lazy or reduced decodes with the one decoded at once, through
 * largestDifference: whole, cropped, and drawn small into a bitmap context. Bad bodies must give
 * null rather than end the process.
 */
#include "platform/gfx/BitmapContext.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/JpegDecoder.h"
#include "platform/gfx/tests/PixelDifference.h"
#include "simulator/JpegPicture.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using gfx::testing::largestDifference;

// Wraps the bytes in a shared string, which decodeWhenDrawn keeps to decode later; 4096 is the cap
// the tests use unless they test the cap.
gfx::ImagePtr whenDrawn(const std::string& jpeg) {
    return gfx::JpegDecoder::decodeWhenDrawn(std::make_shared<const std::string>(jpeg), 4096);
}

// The picture drawn into a bitmap of that many pixels.
gfx::ImagePtr drawnAt(const gfx::Image& picture, int width, int height) {
    gfx::BitmapContext bitmap({static_cast<double>(width), static_cast<double>(height)});
    // The picture fills the whole bitmap, so it is scaled to exactly width by height pixels.
    bitmap.drawImage(picture, {0, 0, static_cast<double>(width), static_cast<double>(height)});
    return bitmap.makeImage();
}

// The picture with the frame header's height and width replaced.
std::string withDeclaredSize(std::string jpeg, std::uint16_t width, std::uint16_t height) {
    // The first frame marker found; the height and then the width follow at bytes 5 to 8 past it,
    // high byte first.
    const std::size_t frame = jpeg.find("\xFF\xC0");
    // EXPECT, not ASSERT: gtest's ASSERT only works in functions that return void.
    EXPECT_NE(frame, std::string::npos);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// The picture with every scan component pointing at Huffman tables it never defines: its header
// reads, and decoding its pixels fails.
std::string withUndefinedHuffmanTables(std::string jpeg) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    EXPECT_NE(scan, std::string::npos);
    // The component count sits four bytes past the scan marker. Each component then takes two
    // bytes, an id and the byte with its table selectors, and that second byte is overwritten
    // below.
    const auto components = static_cast<std::size_t>(jpeg[scan + 4]);
    for (std::size_t i = 0; i < components; ++i)
        jpeg[scan + 6 + 2 * i] = 0x33;
    return jpeg;
}

TEST(JpegDecoderTest, DecodesOurPicturesAtTheirSize) {
    const std::string jpeg = simulator::jpegPicture(64, 48, 3);
    // pixelSize reads the header alone and gives the width first, then the height.
    const auto size = gfx::JpegDecoder::pixelSize(jpeg);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, 64u);
    EXPECT_EQ(size->second, 48u);
    const auto image = gfx::JpegDecoder::decode(jpeg, 4096);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 64);
    EXPECT_EQ(image->size().height, 48);
    // The top byte is alpha, and a JPEG pixel is fully opaque.
    EXPECT_EQ(image->pixelARGB(0, 0) >> 24, 0xFFu);
    // The generator's colours at (4, 2): red 159 + 4 * 200 / 64, green 120 + 2 * 100 / 48, blue 55.
    const gfx::Color colour = image->pixelColor(4, 2);
    // Worked numbers: red is 159 + 12.5, about 171, and green is 120 + 4.17, about 124. The
    // tolerance of 10 absorbs JPEG's lossy coding.
    EXPECT_NEAR(colour.red * 255, 171, 10) << "the channels in their places";
    EXPECT_NEAR(colour.green * 255, 124, 10);
    EXPECT_NEAR(colour.blue * 255, 55, 10);
}

TEST(JpegDecoderTest, BadBodiesAreNoPictureAndNeverEndTheProcess) {
    const std::string jpeg = simulator::jpegPicture(64, 48, 3);
    // Each bad body with the cap it is decoded under; every one must give null.
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t cap;
    };
    // A cap of 32 refuses the 64 by 48 picture. The patched headers claim 60000 by 60000, or a
    // zero width, over a body that still holds 64 by 48.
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
        // A crash or abort would end the whole test binary, so passing the loop shows that each
        // case returned.
        EXPECT_EQ(gfx::JpegDecoder::decode(c.bytes, c.cap), nullptr);
    }
    // A body cut in its scan data still yields its rows, grey past the cut, as libjpeg warns and goes on.
    const std::string large = simulator::jpegPicture(640, 480, 3);
    // Three quarters of the 640 by 480 body keeps the header and part of the scan, so a picture
    // comes back.
    EXPECT_NE(gfx::JpegDecoder::decode(large.substr(0, large.size() * 3 / 4), 4096), nullptr);
}

TEST(JpegDecoderTest, APictureDecodedWhenDrawnHasTheSamePixelsAsOneDecodedAtOnce) {
    // Sizes from a single pixel, through sizes that fill no whole blocks, up to 640 by 480.
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1, 1}, {17, 9}, {333, 211}, {640, 480}}) {
        SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
        const std::string jpeg =
            simulator::jpegPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 5);
        const auto atOnce = gfx::JpegDecoder::decode(jpeg, 4096);
        const auto later = whenDrawn(jpeg);
        ASSERT_TRUE(atOnce && later);
        EXPECT_EQ(later->pixelWidth(), width) << "from the header, before any decoding";
        EXPECT_EQ(later->pixelHeight(), height);
        // 0: the lazy decode gives exactly the bytes of the immediate one.
        EXPECT_EQ(largestDifference(*later, *atOnce), 0);
        // Parts of it, cut where a part meets the picture's edges and in between.
        for (const gfx::PixelRect part :
             {gfx::PixelRect{width / 3, height / 3, width / 2 + 1, height / 2 + 1},
              gfx::PixelRect{width - 1, height - 1, 1, 1}, gfx::PixelRect{0, 0, 1, height}}) {
            // For 17 by 9 the parts are {5, 3, 9, 5}, the bottom-right pixel {16, 8, 1, 1} and the
            // left column {0, 0, 1, 9}; for 1 by 1 all three are the single pixel.
            const auto cutLater = gfx::Image::cropped(later, part, 1.0);
            const auto cutAtOnce = gfx::Image::cropped(atOnce, part, 1.0);
            ASSERT_TRUE(cutLater && cutAtOnce);
            EXPECT_EQ(largestDifference(*cutLater, *cutAtOnce), 0);
        }
    }
}

TEST(JpegDecoderTest, APartDrawnSmallIsDecodedSmallerAndShowsTheSameRegion) {
    // Seed 3's red wraps from 255 to 0 at x 388, and its bands change at every 75th row: edges that
    // move visibly if the smaller decode were placed a pixel of its own off.
    const std::string jpeg = simulator::jpegPicture(800, 600, 3);
    const auto atOnce = gfx::JpegDecoder::decode(jpeg, 4096);
    ASSERT_TRUE(atOnce);
    // Starts at odd offsets (101, 57) and spans 501 by 403.
    const gfx::PixelRect square{101, 57, 501, 403};
    const auto cut = gfx::Image::cropped(atOnce, square, 1.0);
    // A half, a quarter and an eighth of the part's pixels, and smaller still.
    for (const int width : {250, 125, 62, 50}) {
        SCOPED_TRACE(width);
        // Keeps the part's shape: 250 gives 201, 125 gives 100, 62 gives 49 and 50 gives 40.
        const int height = width * 403 / 501;
        const auto later = gfx::Image::cropped(whenDrawn(jpeg), square, 1.0);
        ASSERT_TRUE(later);
        // 48 of 255 allows for the smaller decode's filtering, while the sharp red wrap and band
        // edges would differ by far more if they were misplaced.
        EXPECT_LE(largestDifference(*drawnAt(*later, width, height), *drawnAt(*cut, width, height)), 48);
    }
}

TEST(JpegDecoderTest, GreyPicturesDecodeAsGreyAndCmykOnesAreNoPicture) {
    const std::string grey =
        simulator::jpegOf(40, 30, simulator::JpegColours::grey, 90, [](std::uint32_t, unsigned char* row) {
            for (int x = 0; x < 40; ++x)
                row[x] = static_cast<unsigned char>(x * 6);
        });
    // Both decoding paths must treat a one-channel body alike.
    for (const auto& picture : {gfx::JpegDecoder::decode(grey, 4096), whenDrawn(grey)}) {
        ASSERT_TRUE(picture);
        const gfx::Color colour = picture->pixelColor(20, 10);
        EXPECT_NEAR(colour.red * 255, 120, 6);
        EXPECT_DOUBLE_EQ(colour.red, colour.green);
        EXPECT_DOUBLE_EQ(colour.red, colour.blue);
        // 5 by 4 is the 40 by 30 picture taken down about eightfold; the reference is an immediate
        // decode drawn the same way.
        EXPECT_LE(largestDifference(*drawnAt(*picture, 5, 4),
                                    *drawnAt(*gfx::JpegDecoder::decode(grey, 4096), 5, 4)),
                  16)
            << "drawn small, from a smaller decode";
    }
    const std::string cmyk =
        simulator::jpegOf(40, 30, simulator::JpegColours::cmyk, 90, [](std::uint32_t, unsigned char* row) {
            // Four bytes a pixel; only the first channel varies.
            for (int x = 0; x < 40; ++x)
                row[x * 4] = static_cast<unsigned char>(x * 6);
        });
    // The header reads, so the refusal below comes from the colour space, not from a broken body.
    ASSERT_TRUE(gfx::JpegDecoder::pixelSize(cmyk));
    EXPECT_EQ(gfx::JpegDecoder::decode(cmyk, 4096), nullptr);
    EXPECT_EQ(whenDrawn(cmyk), nullptr);
}

TEST(JpegDecoderTest, APictureDecodedWhenDrawnChecksItsHeaderAtOnce) {
    const std::string jpeg = simulator::jpegPicture(64, 48, 3);
    // These fail inside decodeWhenDrawn itself, before any draw.
    EXPECT_EQ(whenDrawn(""), nullptr);
    EXPECT_EQ(whenDrawn(jpeg.substr(0, 30)), nullptr);
    EXPECT_EQ(gfx::JpegDecoder::decodeWhenDrawn(std::make_shared<const std::string>(jpeg), 32), nullptr)
        << "larger than the cap";
    // Cut in its scan data, it shows what was there, as a picture decoded at once does.
    const std::string large = simulator::jpegPicture(640, 480, 3);
    // Cut inside its scan data, well past the header.
    const std::string cut = large.substr(0, large.size() * 3 / 4);
    const auto later = whenDrawn(cut);
    ASSERT_TRUE(later);
    // The lazy picture of a cut body matches the immediate decode of the same cut body exactly.
    EXPECT_EQ(largestDifference(*later, *gfx::JpegDecoder::decode(cut, 4096)), 0);
    EXPECT_TRUE(gfx::decodeImageWhenDrawn(cut, 4096)) << "the decoding that picks JPEGs or PNGs";
}

TEST(JpegDecoderTest, APictureDecodedReducedDrawsAsOneDecodedWhenDrawnAndFailsAsOneDecodedAtOnce) {
    const std::string jpeg = simulator::jpegPicture(640, 480, 3);
    const auto bytes = std::make_shared<const std::string>(jpeg);
    const auto atOnce = gfx::JpegDecoder::decode(jpeg, 4096);
    ASSERT_TRUE(atOnce);
    // Drawn this wide, a picture decoded when drawn is read at that reduction.
    for (const auto& [reduction, width] : std::vector<std::pair<int, int>>{{2, 312}, {4, 156}, {8, 72}}) {
        SCOPED_TRACE(reduction);
        const auto reduced = gfx::JpegDecoder::decodeReduced(bytes, 4096, reduction);
        ASSERT_TRUE(reduced);
        EXPECT_EQ(reduced->pixelSize(), (gfx::PixelSize{640, 480})) << "it stands for the whole picture";
        // 4:3 like the picture: 312 gives 234.
        const int height = width * 3 / 4;
        EXPECT_EQ(
            largestDifference(*drawnAt(*reduced, width, height), *drawnAt(*whenDrawn(jpeg), width, height)),
            0);
        EXPECT_EQ(largestDifference(*reduced, *atOnce), 0) << "read whole, it decodes the detail it lacked";
    }

    // Header intact, scan tables undefined, so only pixel decoding fails.
    const std::string broken = withUndefinedHuffmanTables(jpeg);
    ASSERT_TRUE(whenDrawn(broken)) << "its header reads";
    EXPECT_EQ(gfx::JpegDecoder::decode(broken, 4096), nullptr);
    // decodeReduced fails on it as decode does, at the call, unlike decodeWhenDrawn.
    EXPECT_EQ(gfx::JpegDecoder::decodeReduced(std::make_shared<const std::string>(broken), 4096, 4), nullptr);
    EXPECT_EQ(gfx::decodeImageReduced(std::make_shared<const std::string>(broken), 4096, 4), nullptr);
    // The cap refuses the 640 by 480 body even at a half, where the result would be 320 wide.
    EXPECT_EQ(gfx::JpegDecoder::decodeReduced(bytes, 320, 2), nullptr) << "larger than the cap";
}

} // namespace
