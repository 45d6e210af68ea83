/*
 * Tests for opening a named camera. An image file acts as a camera that returns the same frame
 * each time, anything that is not a picture opens nothing, and the configured default camera
 * follows an environment variable.
 */
#include "platform/core/Configuration.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/QRCodeImage.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class CaptureDeviceTest : public core::testing::TemporaryHome {};

// A 100-point code picture is written as a PNG; the second frame must be the very same image
// object as the first.
TEST_F(CaptureDeviceTest, APictureIsACameraThatAlwaysSeesIt) {
    const auto path = home() / "code.png";
    std::ofstream(path, std::ios::binary) << media::QRCodeImage::imageForText("2001", 100)->pngData();
    auto source = media::CaptureDevice::openNamed(path.string());
    ASSERT_NE(source, nullptr);
    const gfx::ImagePtr first = source->nextFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixelWidth(), 100);
    EXPECT_EQ(source->nextFrame(), first);
}

TEST_F(CaptureDeviceTest, WhatIsNoCameraOpensNothing) {
    const auto notAPicture = home() / "notes.txt";
    std::ofstream(notAPicture) << "not a picture";
    // "none", a text file, a missing file and a device file all open nothing.
    for (const std::string& camera : {std::string("none"), notAPicture.string(), (home() / "missing.png").string(),
                                     std::string("/dev/null")}) {
        EXPECT_EQ(media::CaptureDevice::openNamed(camera), nullptr) << camera;
    }
}

TEST_F(CaptureDeviceTest, TheConfigurationNamesTheDefaultCamera) {
    // The configuration is reloaded after setting the variable and again after removing it, so
    // later tests read the default. EXPECT rather than ASSERT lets that cleanup run even when a
    // check fails.
    setenv("QUORVANE_CAMERA", "none", 1);
    core::Configuration::reload();
    EXPECT_EQ(core::Configuration::current().camera, "none");
    EXPECT_EQ(media::CaptureDevice::openDefaultVideoDevice(), nullptr);
    EXPECT_FALSE(media::CaptureDevice::isCameraAvailable());
    unsetenv("QUORVANE_CAMERA");
    core::Configuration::reload();
}

} // namespace
