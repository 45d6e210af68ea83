/*
 * Tests the image cropper screen on a 600 by 300 picture that is red on the left and blue on the
 * right. It checks the square crop frame, the picture's starting position filling that frame, and
 * how pans and pinches move and scale the picture only within bounds. A recording delegate keeps
 * every cropped image and counts cancels. chosen() taps the localized OK button and returns the
 * latest image, and the colours at known pixels show which part of the picture lay under the
 * frame.
 */
#include "platform/core/Localization.h"
#include "platform/gfx/BitmapContext.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

using ui::kit::ImageCropperViewController;

// Keeps every image handed back, in order, and counts cancels, so tests can tell a result from a
// cancel.
struct RecordingDelegate : ui::kit::ImageCropperDelegate {
    void imageCropperDidFinished(ImageCropperViewController&, const gfx::ImagePtr& image) override {
        cropped.push_back(image);
    }
    void imageCropperDidCancel(ImageCropperViewController&) override { ++cancels; }
    std::vector<gfx::ImagePtr> cropped;
    int cancels = 0;
};

// 600 by 300 pixels: the left half red, the right half blue.
gfx::ImagePtr halves() {
    gfx::BitmapContext context({600, 300}, 1.0);
    context.setFillColor(gfx::Color::fromRGB255(255, 0, 0));
    context.fillRect({0, 0, 300, 300});
    context.setFillColor(gfx::Color::fromRGB255(0, 0, 255));
    context.fillRect({300, 0, 300, 300});
    return context.makeImage();
}

class ImageCropperTest : public ::testing::Test {
protected:
    void SetUp() override {
        cropper_->setDelegate(delegate_);
        harness_.show(cropper_);
    }
    gfx::ImagePtr chosen() {
        harness_.tap(core::localized("OK"));
        // Returns null when OK produced nothing, which lets the caller assert before reading
        // pixels.
        return delegate_->cropped.empty() ? nullptr : delegate_->cropped.back();
    }

    ui::testing::Harness harness_;
    std::shared_ptr<ImageCropperViewController> cropper_ =
        std::make_shared<ImageCropperViewController>(halves());
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(ImageCropperTest, TheFrameIsASquareAsWideAsTheViewAndThePictureStartsFillingItCentred) {
    EXPECT_EQ(cropper_->cropFrame(), (gfx::Rect{0, 60, 320, 320}));
    // Filling the 320-point-tall frame scales the 300-pixel height by 320/300, so the width
    // becomes 600 × 320/300 = 640; centring gives x = (320 − 640) / 2 = −160.
    EXPECT_EQ(cropper_->imageFrame(), (gfx::Rect{-160, 60, 640, 320}));
    const gfx::ImagePtr image = chosen();
    ASSERT_NE(image, nullptr);
    // The frame covers 320 points ÷ (640/600) = 300 picture pixels in each direction.
    EXPECT_EQ(image->pixelWidth(), 300) << "the picture's own pixels under the frame";
    EXPECT_EQ(image->pixelHeight(), 300);
    // The frame starts at picture pixel 150, so crop column 10 is picture column 160 (red) and
    // crop column 290 is picture column 440 (blue).
    EXPECT_EQ(image->pixelColor(10, 150), gfx::Color::fromRGB255(255, 0, 0));
    EXPECT_EQ(image->pixelColor(290, 150), gfx::Color::fromRGB255(0, 0, 255));
}

TEST_F(ImageCropperTest, APanMovesThePictureButNeverUncoversTheFrame) {
    // A 100-point pan to the right moves the picture from x −160 to x −60.
    harness_.pan(*cropper_->view(), {200, 200}, {300, 200}, 5);
    EXPECT_EQ(cropper_->imageFrame().x(), -60);
    // With the picture at x −60, crop column 200 maps to picture column (60 + 200) × 600/640 ≈
    // 244, still in the red half.
    EXPECT_EQ(chosen()->pixelColor(200, 150), gfx::Color::fromRGB255(255, 0, 0));

    // This pan would carry the picture to x 140 and y 260; the left edge stops at the frame's x of
    // 0, and y stays at 60 because the picture is exactly as tall as the frame.
    harness_.pan(*cropper_->view(), {100, 200}, {300, 400}, 5);
    EXPECT_EQ(cropper_->imageFrame().x(), 0) << "stops at the frame's left edge";
    EXPECT_EQ(cropper_->imageFrame().y(), 60) << "cannot move off the frame vertically";
    const gfx::ImagePtr left = chosen();
    EXPECT_EQ(left->pixelColor(299, 150), gfx::Color::fromRGB255(255, 0, 0)) << "the red half alone";
}

TEST_F(ImageCropperTest, APinchZoomsUpToThreeTimesAndNeverBelowFillingTheFrame) {
    // Doubling gives a width of 1280, so the 320-point frame covers 320 × 600/1280 = 150 pixels.
    harness_.pinch(*cropper_->view(), 2.0);
    EXPECT_NEAR(cropper_->imageFrame().width(), 1280, 1);
    EXPECT_NEAR(chosen()->pixelWidth(), 150, 1);

    // A further ×4 would reach 5120 points, but the test expects a stop at 3 × 640 = 1920, which
    // covers 320 × 600/1920 = 100 pixels.
    harness_.pinch(*cropper_->view(), 4.0);
    EXPECT_NEAR(cropper_->imageFrame().width(), 1920, 0.001) << "three times the filling size";
    EXPECT_NEAR(chosen()->pixelWidth(), 100, 1);

    // Shrinking by 0.1 stops at the filling width of 640, and the frame's left and right edges
    // stay covered.
    harness_.pinch(*cropper_->view(), 0.1);
    EXPECT_NEAR(cropper_->imageFrame().width(), 640, 0.001);
    EXPECT_LE(cropper_->imageFrame().x(), cropper_->cropFrame().x());
    EXPECT_GE(cropper_->imageFrame().maxX(), cropper_->cropFrame().maxX());
}

TEST_F(ImageCropperTest, CancelHandsTheDelegateNothing) {
    harness_.tap(core::localized("cancel"));
    EXPECT_EQ(delegate_->cancels, 1);
    EXPECT_TRUE(delegate_->cropped.empty());
}

} // namespace
