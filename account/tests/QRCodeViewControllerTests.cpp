/*
 * Tests the QR scanner screen. Frames with codes are pushed into an injected camera source, and
 * the virtual clock is moved by the capture interval so the scanner reads them. The fixture's
 * scanner records each success, failure and cancel callback in its fields. Tests cover the
 * add-watch route from sign-in to the relation screen, the refusal of unusable texts, the overlay
 * and sweeping line without a camera, the scanner's own back button with and without a navigation
 * bar, and the recovery flow, where the typed-number button is absent.
 */
#include "account/AddWatchTextViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/tests/BindingTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/InjectedFrameSource.h"
#include "platform/media/QRCodeImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

// Draws the code at (60, 145) with the scan window's side in a 320 by 568 frame, so the scanner
// reads it. The frame at (85, 400) in the first test lies outside the window.
gfx::ImagePtr cameraFrame(const std::string& text) {
    return media::QRCodeImage::frameWithCode(text, gfx::Size{320, 568}, gfx::Point{60, 145},
                                             QRCodeViewController::kWindowSide, 2);
}

class QRCodeViewControllerTest : public BindingTest {
protected:
    // A scanner of a binding (the step it hands on to the relation screen), or of a recovery.
    std::shared_ptr<QRCodeViewController>
    openScanner(std::optional<int> bindingStep = RelationStep::kBindFurtherWatch) {
        auto opened = std::make_shared<QRCodeViewController>(bindingStep);
        opened->setQRCodeSuncessBlock([this](QRCodeViewController&, const std::string& text) { scanned.push_back(text); });
        opened->setQRCodeFailBlock([this](QRCodeViewController&) { ++failures; });
        opened->setQRCodeCancleBlock([this](QRCodeViewController&) { ++cancels; });
        navigation = harness.showInNavigation(opened);
        harness.settle();
        return opened;
    }

    std::vector<std::string> scanned;
    int failures = 0;
    int cancels = 0;
};

TEST_F(QRCodeViewControllerTest, FromTheAddWatchRouteACodeIsReadOnceAndChecked) {
    // The camera is fed before the scanner exists so its capture session takes frames from the
    // injected source.
    media::InjectedFrameSource& camera = feedCamera();
    defaults().set("pToken", "0a0b0c0d");
    showSignIn();
    signInAsDemo();
    // showAddView opens the scanner from the home screen the sign-in pushed.
    core::NotificationCenter::shared().post("showAddView");
    harness.settle();
    const auto scanner = std::dynamic_pointer_cast<QRCodeViewController>(navigation->topViewController());
    ASSERT_NE(scanner, nullptr);
    ASSERT_NE(scanner->qrSession(), nullptr);
    EXPECT_TRUE(scanner->isReading());
    // A code outside the scan window shows in the picture and is not read.
    camera.push(media::QRCodeImage::frameWithCode("860000000000004", gfx::Size{320, 568}, gfx::Point{85, 400}, 150, 2));
    harness.advance(media::CaptureSession::kFrameInterval);
    savePicture("scanner_with_frame");

    camera.push(cameraFrame("http://qr.example/bind?860000000000005"));
    camera.push(cameraFrame("860000000000004"));
    // Two readable frames are queued, but reading stops at the first. Only 860000000000005, taken
    // from after the question mark, is checked.
    ASSERT_TRUE(waitForRequests(1, [&] { harness.advance(media::CaptureSession::kFrameInterval); }));
    EXPECT_FALSE(scanner->isReading());
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController()) != nullptr;
    }));
    EXPECT_EQ(std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController())
                  ->editWatch(),
              RelationStep::kBindFurtherWatch);
    // One more second gives a second LinkDeviceCheck time to be sent before the count is taken.
    harness.advance(1.0);
    const auto actions = actionsReceived();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "LinkDeviceCheck"), 1);
    EXPECT_EQ(lastParameters("LinkDeviceCheck").back().second, "860000000000005");
    EXPECT_EQ(defaults().string("AddDeviceID"), "2005");
    EXPECT_EQ(defaults().integer("editWatch"), 1);
}

TEST_F(QRCodeViewControllerTest, TextsThatCannotBeUsedFailAndOnlyAnEmptyListKeepsReading) {
    const auto scanner = openScanner();
    media::CaptureSession session(nullptr);
    // An empty metadata list is counted as a failure but leaves reading on. That is the one
    // failure that does not stop the scanner.
    scanner->captureOutputDidOutputMetadataObjects(session, {});
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(scanner->isReading());
    // Reading is restarted before each text because every refused text stops it. One failure plus
    // these four gives the five counted below.
    for (const std::string& text : {std::string(), std::string("86\x01" "00"), std::string("\xff\xfe"), std::string("ok\n")}) {
        scanner->startQRCodeReading();
        scan(*scanner, text);
        EXPECT_FALSE(scanner->isReading());
    }
    EXPECT_EQ(failures, 5);
    EXPECT_TRUE(scanned.empty());
    // A QR object with no string value is a sixth failure.
    scanner->captureOutputDidOutputMetadataObjects(session, {media::MetadataObject{media::MetadataObject::kTypeQRCode, std::nullopt}});
    EXPECT_EQ(failures, 6);
    scanner->startQRCodeReading();
    // Non-ASCII text with a space is handed on whole, not trimmed to the number.
    scan(*scanner, "宝贝手表 860000000000001");
    EXPECT_EQ(scanned, std::vector<std::string>{"宝贝手表 860000000000001"});
}

TEST_F(QRCodeViewControllerTest, WithoutACameraTheOverlayTheMovingLineAndTheTypedNumberButtonShow) {
    const auto scanner = openScanner();
    EXPECT_EQ(scanner->qrSession(), nullptr);
    EXPECT_EQ(scanner->qrVideoPreviewLayer(), nullptr);
    for (const char* mark : {"ScanQR1", "ScanQR2", "ScanQR3", "ScanQR4", "ff_QRCodeScanLine"})
        EXPECT_NE(harness.findImage(mark), nullptr) << mark;
    // The navigation bar's back button is the one way back: the overlay's own lies under the bar.
    EXPECT_EQ(harness.findImage("bar_back"), nullptr);
    EXPECT_TRUE(scanner->ownBackButton()->isHidden());
    savePicture("scanner-without-camera");
    EXPECT_NE(harness.findText(core::localized("scan_to_watch")), nullptr);
    // The line sweeps down the window in steps of 5, rests at its foot and starts again from the top.
    std::vector<double> tops;
    for (int step = 0; step < 90; ++step) {
        harness.advance(QRCodeViewController::kLineInterval);
        tops.push_back(scanner->line()->frame().y());
    }
    EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), QRCodeViewController::kWindowTop);
    // Over 90 steps the line goes from kWindowTop to 335. Each move is either kLineStep down or a
    // jump back to the top.
    EXPECT_EQ(*std::max_element(tops.begin(), tops.end()), 335);
    for (std::size_t i = 1; i < tops.size(); ++i) {
        const double move = tops[i] - tops[i - 1];
        EXPECT_TRUE(move == QRCodeViewController::kLineStep || tops[i] == QRCodeViewController::kWindowTop)
            << tops[i - 1] << " to " << tops[i];
    }

    harness.tap(core::localized("input_bind_number"));
    harness.settle();
    EXPECT_NE(std::dynamic_pointer_cast<AddWatchTextViewController>(navigation->topViewController()), nullptr);
    // The typed-number screen is pushed over the scanner, and reading goes on beneath it.
    EXPECT_TRUE(scanner->isReading()); // reading goes on beneath
}

TEST_F(QRCodeViewControllerTest, WithoutANavigationBarTheOwnBackButtonShowsAndCancels) {
    auto alone = std::make_shared<QRCodeViewController>(RelationStep::kBindFirstWatch);
    alone->setQRCodeCancleBlock([this](QRCodeViewController&) { ++cancels; });
    harness.show(alone);
    harness.settle();
    // Without a navigation bar the scanner's own back button shows its image, and a tap cancels
    // and stops reading.
    EXPECT_NE(harness.findImage("bar_back"), nullptr);
    harness.tap(*alone->ownBackButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(alone->isReading());
}

TEST_F(QRCodeViewControllerTest, InTheRecoveryFlowTheTypedNumberButtonIsAbsent) {
    // The static flag is reset right after opening so later tests do not inherit the recovery
    // flow.
    LoginViewController::isForgotPasswordFlow = true;
    openScanner();
    LoginViewController::isForgotPasswordFlow = false;
    EXPECT_EQ(harness.findTag(QRCodeViewController::kTypedNumberButtonTag), nullptr);
    // The recovery's scanner is opened without a binding step: it has no typed number to hand one to.
    openScanner(std::nullopt);
    EXPECT_EQ(harness.findTag(QRCodeViewController::kTypedNumberButtonTag), nullptr);
}

TEST_F(QRCodeViewControllerTest, TheOwnBackButtonCancelsAndLeavingTheStackStopsReading) {
    auto root = std::make_shared<ui::ViewController>();
    navigation = harness.showInNavigation(root);
    auto scanner = std::make_shared<QRCodeViewController>(RelationStep::kBindFurtherWatch);
    scanner->setQRCodeCancleBlock([this](QRCodeViewController& self) {
        ++cancels;
        self.navigationController()->popViewController(false);
    });
    navigation->pushViewController(scanner, false);
    harness.settle();
    // The bar lies over the scanner's own back button, which hides there: it still answers its actions.
    const auto ownBack = scanner->ownBackButton();
    ASSERT_NE(ownBack, nullptr);
    EXPECT_EQ(ownBack->tag(), QRCodeViewController::kOwnBackButtonTag);
    // The button is hidden under the bar, so a tap cannot reach it. Its actions are sent directly
    // to show it still cancels.
    ownBack->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    harness.settle();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(scanner->isReading());

    auto again = std::make_shared<QRCodeViewController>(RelationStep::kBindFurtherWatch);
    navigation->pushViewController(again, false);
    harness.settle();
    // Reading starts when the scanner is shown and stops when it is popped off the stack, with no
    // cancel involved.
    EXPECT_TRUE(again->isReading());
    navigation->popViewController(false);
    harness.settle();
    EXPECT_FALSE(again->isReading());
}

} // namespace
