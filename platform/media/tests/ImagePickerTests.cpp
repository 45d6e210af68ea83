/*
 * Tests for the image picker over a photo library folder and over a camera. Each test points the
 * configuration's photo library at a folder in the temporary home, presents the picker over a test
 * screen through the UI harness, and watches the delegate for picks, cancels and unreadable files.
 * The library lists only files that read as pictures, sorted by name. A tap on an entry reads the
 * file again before handing it over. The last test follows a pick on into the cropper presented
 * over the same screen.
 */
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/gfx/Image.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/InjectedFrameSource.h"
#include "platform/media/PickAndCrop.h"
#include "platform/ui/Button.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "platform/ui/testing/Harness.h"
#include "simulator/JpegPicture.h"

#include <gtest/gtest.h>

namespace {

using media::ImagePickerController;
using media::ImagePickerSourceType;

// Records each delegate callback so tests can count picks, cancels and failed reads separately.
struct RecordingDelegate : media::ImagePickerControllerDelegate {
    void imagePickerControllerDidFinishPickingImage(ImagePickerController&,
                                                    const gfx::ImagePtr& image) override {
        picked.push_back(image);
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }
    void imagePickerControllerCouldNotReadImage(ImagePickerController&) override { ++unreadable; }
    std::vector<gfx::ImagePtr> picked;
    int cancels = 0;
    int unreadable = 0;
};

class ImagePickerTest : public core::testing::TemporaryHome {
protected:
    // The library folder is created and named in the configuration before any picker is made,
    // since both availability and listing go by that folder.
    void SetUp() override {
        TemporaryHome::SetUp();
        library_ = home() / "Pictures";
        std::filesystem::create_directories(library_);
        core::Configuration configuration = core::Configuration::current();
        configuration.photoLibrary = library_.string();
        core::Configuration::set(configuration);
    }
    void TearDown() override {
        // An empty factory is set so one test's camera override does not reach the next test.
        media::CaptureDevice::setDefaultVideoDeviceFactory({});
        TemporaryHome::TearDown();
    }

    // The picker is presented without animation and the harness settles, so its buttons can be
    // found and tapped at once.
    std::shared_ptr<ImagePickerController> presented(ImagePickerSourceType source) {
        auto picker = std::make_shared<ImagePickerController>(source);
        picker->setDelegate(delegate_);
        harness_.show(screen_);
        screen_->presentViewController(picker, false);
        harness_.settle();
        return picker;
    }

    std::filesystem::path library_;
    ui::testing::Harness harness_;
    std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(ImagePickerTest, TheLibraryListsItsReadablePicturesByNameAndATapPicksThePictureAtFullSize) {
    // Of the five entries only two are listed. The broken JPEG fails to read, the text file is no
    // picture, and the entry named .png is a folder. The upper-case .JPG still counts, and sorting
    // puts a-drawing before b-photo.
    ASSERT_TRUE(core::writeFileInPlace(library_ / "b-photo.JPG", simulator::jpegPicture(400, 300, 1)));
    ASSERT_TRUE(core::writeFileInPlace(library_ / "a-drawing.png",
                                       gfx::Image::filled({30, 20}, 1.0, gfx::Color::white())->pngData()));
    ASSERT_TRUE(core::writeFileInPlace(library_ / "c-broken.jpeg", "\xFF\xD8\xFF not a picture"));
    ASSERT_TRUE(core::writeFileInPlace(library_ / "d-notes.txt", "text"));
    std::filesystem::create_directories(library_ / "e-folder.png");

    auto picker = presented(ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(picker->libraryFiles().size(), 2u);
    EXPECT_EQ(picker->libraryFiles()[0].filename(), "a-drawing.png");
    EXPECT_EQ(picker->libraryFiles()[1].filename(), "b-photo.JPG");

    // Tag 2 is the second listed entry, so the tap picks the 400 x 300 photo at its full size.
    auto* second = dynamic_cast<ui::Button*>(harness_.findTag(2));
    ASSERT_NE(second, nullptr);
    harness_.tap(*second);
    ASSERT_EQ(delegate_->picked.size(), 1u);
    EXPECT_EQ(delegate_->picked[0]->pixelWidth(), 400);
    EXPECT_EQ(delegate_->picked[0]->pixelHeight(), 300);

    // Cancel is found by its localized title; it adds a cancel and no pick.
    harness_.tap(core::localized("cancel"));
    EXPECT_EQ(delegate_->cancels, 1);
    EXPECT_EQ(delegate_->picked.size(), 1u) << "cancel picks nothing";
}

// The photo is listed while it is readable, then overwritten with a cut-short JPEG. Tapping it
// then reports an unreadable file and picks nothing.
TEST_F(ImagePickerTest, AFileThatNoLongerReadsWhenTappedIsReportedAndPicksNothing) {
    const auto photo = library_ / "photo.jpg";
    ASSERT_TRUE(core::writeFileInPlace(photo, simulator::jpegPicture(40, 30, 1)));
    auto picker = presented(ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(picker->libraryFiles().size(), 1u);
    ASSERT_TRUE(core::writeFileInPlace(photo, "\xFF\xD8\xFF cut short"));
    harness_.tap(*harness_.findTag(1));
    EXPECT_TRUE(delegate_->picked.empty());
    EXPECT_EQ(delegate_->unreadable, 1);
}

// Removing the folder makes the library unavailable.
TEST_F(ImagePickerTest, TheLibraryIsAvailableOnlyWhenItsFolderExists) {
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    std::filesystem::remove(library_);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
}

// A picture one pixel wider than kMaxPixelsPerSide is refused, as is a missing file.
TEST_F(ImagePickerTest, PicturesBeyondTheCapsAreNotRead) {
    const auto wide = library_ / "wide.png";
    ASSERT_TRUE(
        core::writeFileInPlace(wide, gfx::Image::filled({ImagePickerController::kMaxPixelsPerSide + 1.0, 1},
                                                        1.0, gfx::Color::black())
                                         ->pngData()));
    EXPECT_EQ(ImagePickerController::imageAtPath(wide), nullptr);
    EXPECT_EQ(ImagePickerController::imageAtPath(library_ / "missing.jpg"), nullptr);
}

TEST_F(ImagePickerTest, TheCameraIsOfferedOnlyWhenOneOpensAndTakesItsNewestFrame) {
    // A factory that returns no source means there is no camera to offer.
    media::CaptureDevice::setDefaultVideoDeviceFactory([] { return std::unique_ptr<media::FrameSource>(); });
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));

    media::InjectedFrameSource camera;
    // Each call copies the local source into a new one. The test expects frames pushed to the
    // local source to reach the picker's copy.
    media::CaptureDevice::setDefaultVideoDeviceFactory(
        [camera] { return std::make_unique<media::InjectedFrameSource>(camera); });
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));

    // Taking a picture before any frame arrives picks nothing. After a frame is pushed and half a
    // second passes, taking a picture hands over that very frame.
    auto picker = presented(ImagePickerSourceType::Camera);
    harness_.tap(core::localized("camera"));
    EXPECT_TRUE(delegate_->picked.empty()) << "no frame yet, nothing to take";

    const gfx::ImagePtr frame = gfx::Image::filled({64, 48}, 1.0, gfx::Color::gray());
    camera.push(frame);
    harness_.advance(0.5);
    harness_.tap(core::localized("camera"));
    ASSERT_EQ(delegate_->picked.size(), 1u);
    EXPECT_EQ(delegate_->picked[0], frame);
}

// Without the library folder, presentImagePicker presents nothing. Once the folder exists it
// presents the picker. Cropping a 64 x 48 pick then replaces the picker with a cropper whose crop
// is the 48-pixel square, and an empty weak delegate is enough for the cropper to appear.
TEST_F(ImagePickerTest, APickedPictureGoesOnToTheCropperOverTheSameScreen) {
    std::filesystem::remove(library_);
    harness_.show(screen_);
    media::presentImagePicker(*screen_, ImagePickerSourceType::PhotoLibrary, delegate_);
    harness_.settle();
    EXPECT_EQ(screen_->presentedViewController(), nullptr) << "no album, no picker";

    std::filesystem::create_directories(library_);
    media::presentImagePicker(*screen_, ImagePickerSourceType::PhotoLibrary, delegate_);
    harness_.settle();
    const auto picker = std::dynamic_pointer_cast<ImagePickerController>(screen_->presentedViewController());
    ASSERT_NE(picker, nullptr);
    const gfx::ImagePtr picked = gfx::Image::filled({64, 48}, 1.0, gfx::Color::gray());
    media::cropPickedImage(*picker, picked, *screen_, std::weak_ptr<ui::kit::ImageCropperDelegate>());
    harness_.settle();
    const auto cropper =
        std::dynamic_pointer_cast<ui::kit::ImageCropperViewController>(screen_->presentedViewController());
    ASSERT_NE(cropper, nullptr);
    EXPECT_EQ(cropper->croppedImage()->pixelHeight(), 48) << "the square of the picked picture";
}

} // namespace
