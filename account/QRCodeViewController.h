#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/media/CaptureSessionDelegate.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Timer;
}
namespace media {
class CapturePreviewView;
class CaptureSession;
} // namespace media
namespace ui {
class Button;
class ImageView;
} // namespace ui

// The camera screen that reads the QR code of a watch. It only reads: the text of the first code it
// sees goes to the opener's success callback and reading stops; every request is the opener's. Its one
// own navigation is the button that opens the screen for typing the bind number, which binds by the
// step the opener handed the scanner (an opener that binds nothing, password recovery, hands none and
// gets no button). Without a camera the overlay, the moving line and that button still show.
//
// Main thread only: the capture session reports on the main queue, the scan line's timer runs on the
// main loop. The session and the timer stop when a code is read, when the scanner leaves the
// navigation stack and when it is destroyed.
class QRCodeViewController : public ui::ViewController, public media::CaptureSessionDelegate {
public:
    using SuccessBlock = std::function<void(QRCodeViewController& scanner, const std::string& text)>;
    using EndBlock = std::function<void(QRCodeViewController& scanner)>;

    // The scan window: a square of this side whose top-left corner is ((W - side) / 2, kWindowTop).
    static constexpr double kWindowSide = 200;
    static constexpr double kWindowTop = 145;
    static constexpr double kLineStep = 5;
    static constexpr double kLineInterval = 0.05;
    // Tags of the overlay's own controls.
    static constexpr int kTypedNumberButtonTag = 1;
    static constexpr int kOwnBackButtonTag = 2;

    // Pushes a scanner with that title and binding step onto the opener's navigation stack: the text
    // read goes to success, and a failed read or the cancel button pops the scanner again, without
    // animation. Answers the scanner, for the opener to close it on a reply.
    static std::shared_ptr<QRCodeViewController> openFrom(ui::ViewController& opener,
                                                          const std::string& title,
                                                          std::optional<int> bindingStep,
                                                          SuccessBlock success);

    // The binding step (editWatch: 1 a further watch, 2 the first one) of a bind number typed instead.
    explicit QRCodeViewController(std::optional<int> bindingStep);
    ~QRCodeViewController() override;

    void setQRCodeSuncessBlock(SuccessBlock block) { QRCodeSuncessBlock_ = std::move(block); }
    void setQRCodeFailBlock(EndBlock block) { QRCodeFailBlock_ = std::move(block); }
    void setQRCodeCancleBlock(EndBlock block) { QRCodeCancleBlock_ = std::move(block); }

    // The opener's close of the scanner on a reply (a refused code, a binding done): by the action,
    // or by popping the scanner when none is given, once the scanner is the top screen, so that a
    // screen pushed over it meanwhile stays.
    void closeOnTop(CloseOnTop::Close action = {});

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void willMoveToParentViewController(ui::ViewController* parent) override;

    void startQRCodeReading();
    void stopQRCodeReading();
    void cancleQRCodeReading();
    bool isReading() const;

    // The rectangle of interest for a window of that size, in the camera's turned, normalised axes.
    static gfx::Rect getReaderViewBoundsWithSize(gfx::Size size);
    void animationLine();
    // The typed-number button.
    void btn();
    // The navigation bar's back button.
    void setviewinfo();

    void captureOutputDidOutputMetadataObjects(media::CaptureSession& session,
                                               const std::vector<media::MetadataObject>& objects) override;

    const std::shared_ptr<media::CaptureSession>& qrSession() const { return qrSession_; }
    const std::shared_ptr<media::CapturePreviewView>& qrVideoPreviewLayer() const { return qrVideoPreviewLayer_; }
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }
    const std::shared_ptr<core::Timer>& lineTimer() const { return lineTimer_; }
    // The overlay's own back button ("bar_back"): under a navigation bar no finger reaches it, so
    // it shows only where there is none.
    const std::shared_ptr<ui::Button>& ownBackButton() const { return ownBackButton_; }

private:
    void initUI();
    void setOverlayPickerView();
    void initTitleView();
    void createBackBtn();

    std::shared_ptr<media::CaptureSession> qrSession_;
    std::shared_ptr<media::CapturePreviewView> qrVideoPreviewLayer_;
    std::shared_ptr<ui::ImageView> line_;
    std::shared_ptr<core::Timer> lineTimer_;
    std::shared_ptr<ui::Button> ownBackButton_;
    SuccessBlock QRCodeSuncessBlock_;
    EndBlock QRCodeFailBlock_;
    EndBlock QRCodeCancleBlock_;
    const std::optional<int> bindingStep_;
    CloseOnTop closing_;
};

// Whether a scanned text can be used at all: valid UTF-8 without control characters. A code that
// holds anything else is a failed read.
bool isUsableScannedText(const std::string& text);
