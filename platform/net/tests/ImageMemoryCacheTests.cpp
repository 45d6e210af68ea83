/*
 * Tests ImageMemoryCache, which keeps pictures by key under a byte bound and drops the least
 * recently used first, and the PNG size checks of gfx::decodeImage and pngPixelSize. Cost is four
 * bytes a pixel here: a 4 x 4 picture costs 64 and a 2 x 2 one costs 16.
 */
#include "platform/gfx/ImageDecoding.h"
#include "platform/net/ImageMemoryCache.h"
#include "platform/net/tests/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// A white square of side x side points at scale 1, so side x side pixels.
gfx::ImagePtr picture(int side) {
    return gfx::Image::filled({double(side), double(side)}, 1.0, gfx::Color::white());
}

TEST(ImageMemoryCacheTest, TheLeastRecentlyUsedPictureGoesFirstWhenTheBoundIsReached) {
    net::ImageMemoryCache cache(3 * 64); // three pictures of 4 x 4 pixels
    const auto a = picture(4), b = picture(4), c = picture(4), d = picture(4);
    cache.insert("a", a);
    cache.insert("b", b);
    cache.insert("c", c);
    EXPECT_EQ(cache.image("a"), a); // a is now the most recently used
    cache.insert("d", d);
    EXPECT_EQ(cache.image("b"), nullptr);
    EXPECT_EQ(cache.image("a"), a);
    EXPECT_EQ(cache.image("c"), c);
    EXPECT_EQ(cache.image("d"), d);
    EXPECT_EQ(cache.costBytes(), 3u * 64);

    // After the replacement, c and d at 64 each plus a at 16 make 144.
    cache.insert("a", picture(2)); // replaced, with its new cost
    EXPECT_EQ(cache.costBytes(), 2u * 64 + 16);
    EXPECT_EQ(cache.count(), 3u);
}

TEST(ImageMemoryCacheTest, APictureLargerThanTheWholeBoundIsNotKeptAndDisplacesNothing) {
    // An 8 x 8 picture costs 256, more than the 100 byte bound, so it is refused while the 16 byte
    // one stays.
    net::ImageMemoryCache cache(100);
    const auto small = picture(2);
    cache.insert("small", small);
    cache.insert("large", picture(8));
    EXPECT_EQ(cache.image("large"), nullptr);
    EXPECT_EQ(cache.image("small"), small);
    cache.insert("small", picture(8)); // a replacement too large drops the old entry
    EXPECT_EQ(cache.image("small"), nullptr);
    EXPECT_EQ(cache.costBytes(), 0u);
}

TEST(ImageDecodingTest, OnlyPngsOfASaneSizeDecode) {
    const std::string png = net::testing::solidPng(5, 7, 0x123456);
    const auto size = gfx::pngPixelSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 5u);
    EXPECT_EQ(size->height, 7u);
    // The second argument bounds each side: 7 admits the 5 x 7 picture, and 6 refuses it for its
    // height.
    ASSERT_TRUE(gfx::decodeImage(png, 7));
    EXPECT_EQ(net::testing::firstPixelRgb(*gfx::decodeImage(png, 7)), 0x123456u);
    EXPECT_EQ(gfx::decodeImage(png, 6), nullptr);

    // A header that declares a picture of 100000 x 100000 pixels is refused before decoding.
    std::string huge = png;
    // Offsets 16 and 20 hold the width and height of the PNG header chunk, and both are
    // overwritten with the same four bytes.
    const char side[] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xa0)};
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    EXPECT_EQ(gfx::pngPixelSize(huge)->width, 100000u);
    EXPECT_EQ(gfx::decodeImage(huge, 4096), nullptr);

    // Empty input, a bare signature, a JPEG start and the first 20 bytes of a valid PNG all fail
    // to decode.
    for (const std::string& other :
         {std::string(), std::string("\x89PNG"), std::string("\xff\xd8\xff\xe0 JFIF"), png.substr(0, 20)})
        EXPECT_EQ(gfx::decodeImage(other, 4096), nullptr);
}

} // namespace
