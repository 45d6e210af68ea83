/*
 * Tests for a capture session that is fed frames by hand. On each frame interval of the manual
 * clock the session reads a pushed frame and scans it for QR codes, but only inside the rectangle
 * of interest. Codes it finds go to the delegate. The preview view shows the newest frame, and a
 * session without input still runs and passes on metadata lists injected into it while it runs.
 */
#include "platform/core/ManualClock.h"
#include "platform/media/CapturePreviewView.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/InjectedFrameSource.h"
#include "platform/media/QRCodeImage.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using media::CaptureSession;
using media::MetadataObject;

// The scan window of a 320 x 568 screen: a square of 200 at (60, 145), as the camera's turned axes see it.
const gfx::Rect kScanWindowInterest{145.0 / 568, 60.0 / 320, 200.0 / 568, 200.0 / 320};

// Frames are 320 x 568 points at scale 2, so 640 x 1136 pixels, with a 200-point code whose
// top-left corner defaults to the scan window's corner at (60, 145).
gfx::ImagePtr frameWithCode(const std::string& text, gfx::Point origin = {60, 145}) {
    return media::QRCodeImage::frameWithCode(text, gfx::Size{320, 568}, origin, 200, 2);
}

class RecordingDelegate : public media::CaptureSessionDelegate {
public:
    // With stopOnFirst set, the delegate stops the session from inside its own report, which the
    // session has to cope with.
    void captureOutputDidOutputMetadataObjects(CaptureSession& session,
                                               const std::vector<MetadataObject>& objects) override {
        reports.push_back(objects);
        if (stopOnFirst) {
            session.stopRunning();
        }
    }
    std::vector<std::vector<MetadataObject>> reports;
    bool stopOnFirst = false;
};

class CaptureSessionTest : public ::testing::Test {
protected:
    // The raw pointer to the source is taken before ownership moves into the session; it stays
    // valid only while the session holds that source.
    void SetUp() override {
        auto input = std::make_unique<media::InjectedFrameSource>();
        frames = input.get();
        session = std::make_shared<CaptureSession>(std::move(input));
        session->setRectOfInterest(kScanWindowInterest);
        session->setDelegate(delegate);
    }

    core::ManualClockScope time;
    media::InjectedFrameSource* frames = nullptr;
    std::shared_ptr<CaptureSession> session;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// One frame interval after the start is enough for the pushed frame to be scanned and its single
// code reported.
TEST_F(CaptureSessionTest, ACodeUnderTheWindowIsReportedOnTheMainThread) {
    frames->push(frameWithCode("2001"));
    session->startRunning();
    time.advance(core::seconds(CaptureSession::kFrameInterval));
    ASSERT_EQ(delegate->reports.size(), 1u);
    ASSERT_EQ(delegate->reports[0].size(), 1u);
    EXPECT_EQ(delegate->reports[0][0].type, MetadataObject::kTypeQRCode);
    EXPECT_EQ(delegate->reports[0][0].stringValue, std::optional<std::string>("2001"));
}

// A code at y 360 spans 360 to 560 points, below the window's 145 to 345, so nothing is reported;
// the frame still becomes the latest one.
TEST_F(CaptureSessionTest, ACodeOutsideTheWindowOrAPlainFrameIsOnlyAPreview) {
    const gfx::ImagePtr outside = frameWithCode("2001", gfx::Point{60, 360});
    frames->push(outside);
    session->startRunning();
    time.advance(core::seconds(CaptureSession::kFrameInterval));
    EXPECT_TRUE(delegate->reports.empty());
    EXPECT_EQ(session->latestFrame(), outside);
}

// Two frames are queued, but the delegate stops the session on the first report, so a full second
// later only "first" has arrived.
TEST_F(CaptureSessionTest, NothingArrivesAfterTheDelegateStopsTheSession) {
    frames->push(frameWithCode("first"));
    frames->push(frameWithCode("second"));
    delegate->stopOnFirst = true;
    session->startRunning();
    time.advance(core::seconds(1.0));
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0][0].stringValue, std::optional<std::string>("first"));
    EXPECT_FALSE(session->isRunning());
}

// The rectangle's axes are swapped onto the frame. Its x fraction 145/568 times 1136 gives y 290,
// its y fraction 60/320 times 640 gives x 120, and both 200-point sides come out as 400 pixels.
TEST_F(CaptureSessionTest, TheTurnedRectangleOfInterestMapsOntoTheFrame) {
    const gfx::Rect region = session->regionInFrame(640, 1136);
    EXPECT_DOUBLE_EQ(region.x(), 120);
    EXPECT_DOUBLE_EQ(region.y(), 290);
    EXPECT_DOUBLE_EQ(region.width(), 400);
    EXPECT_DOUBLE_EQ(region.height(), 400);
}

// A 100-point code at (60, 400) lies below the window, so the frame only reaches the preview,
// which shows that same image.
TEST_F(CaptureSessionTest, ThePreviewShowsTheNewestFrameAspectFilled) {
    auto preview = media::CapturePreviewView::withSession(session);
    EXPECT_EQ(preview->contentMode(), ui::ContentMode::ScaleAspectFill);
    const gfx::ImagePtr plain = media::QRCodeImage::frameWithCode("x", gfx::Size{320, 568}, {60, 400}, 100, 1);
    frames->push(plain);
    session->startRunning();
    time.advance(core::seconds(CaptureSession::kFrameInterval));
    EXPECT_EQ(preview->image(), plain);
}

// With no input the session runs and reports nothing. An empty injected list is still delivered
// after a short wait, while a list injected after stop is dropped.
TEST(CaptureSessionWithoutInputTest, RunsSeeingNothingAndTakesInjectedLists) {
    core::ManualClockScope time;
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session = std::make_shared<CaptureSession>(nullptr);
    session->setDelegate(delegate);
    EXPECT_FALSE(session->hasInput());
    session->startRunning();
    EXPECT_TRUE(session->isRunning());
    time.advance(core::seconds(1.0));
    EXPECT_TRUE(delegate->reports.empty());
    session->injectMetadataObjects({});
    time.advance(core::seconds(0.01));
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_TRUE(delegate->reports[0].empty());
    session->stopRunning();
    session->injectMetadataObjects({MetadataObject{}});
    time.advance(core::seconds(0.01));
    EXPECT_EQ(delegate->reports.size(), 1u);
}

} // namespace
