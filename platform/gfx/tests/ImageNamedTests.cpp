/*
 * Checks that Image::named maps each spelling of a resource's file name to one image, and gives
 * null for names that are no resource.
 */
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageNamed, FileNamesFindTheSameResource) {
    const gfx::ImagePtr plain = gfx::Image::named("back_normal");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->scale(), 2.0);
    EXPECT_EQ(plain->name(), "back_normal");
    for (const char* spelling : {"back_normal.png", "back_normal@2x.png", "back_normal@2x"}) {
        // Pointer equality: each spelling yields the same image object.
        EXPECT_EQ(gfx::Image::named(spelling), plain) << spelling;
    }
}

TEST(ImageNamed, NamesThatAreNoResourceGiveNoImage) {
    for (const char* name : {"", ".png", "@2x.png", "no_such_picture.png", "../images/back_normal.png",
                             "sub/back_normal", ".hidden"}) {
        EXPECT_EQ(gfx::Image::named(name), nullptr) << name;
    }
}

} // namespace
