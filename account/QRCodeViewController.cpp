/*
 * Runs the QR scanner screen. viewDidLoad puts the camera preview under an overlay that darkens
 * all but the 200-point scan window, starts a repeating timer that steps a scan line down that
 * window, and adds a back button. The capture session reports to
 * captureOutputDidOutputMetadataObjects, which stops reading and hands the first usable text to
 * the success callback, or else calls the fail callback. openFrom wires fail and cancel to a plain
 * pop, and closeOnTop defers the opener's close through closing_, which viewDidAppear feeds. The
 * line's restart flag is file-wide, so every scanner shares it.
 */
#include "account/QRCodeViewController.h"

#include "account/AddWatchTextViewController.h"
#include "account/LoginViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/Timer.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/CapturePreviewView.h"
#include "platform/media/CaptureSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/ScreenNavigationBar.h"

#include <algorithm>

namespace {

constexpr double kLineWidth = 300;
constexpr double kLineHeight = 11.25;
// The line rests once it reaches this top, then starts again from the window's top.
constexpr double kLineTurn = 333;

// Set when the program starts and shared by every scanner: the next step puts the line back on top.
bool lineRestarts = true;

// Left edge of the centred scan window. On a 375-point-wide screen, (375 - 200) / 2 = 87.5, which
// also sets the side masks' width and the corner marks' x.
double windowLeft(double screenWidth) { return (screenWidth - QRCodeViewController::kWindowSide) / 2; }

std::shared_ptr<ui::View> mask(const ui::Rect& frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(gfx::Color::black(0.3));
    return view;
}

} // namespace

// Rejects empty text, text the UTF-8 check refuses, and any byte below 0x20 or equal to 0x7F.
// Bytes of 0x80 and up pass once the UTF-8 check has accepted the text.
bool isUsableScannedText(const std::string& text) {
    if (text.empty() || !core::isValidUtf8(text))
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::shared_ptr<QRCodeViewController> QRCodeViewController::openFrom(ui::ViewController& opener,
                                                                     const std::string& title,
                                                                     std::optional<int> bindingStep,
                                                                     SuccessBlock success) {
    auto scanner = std::make_shared<QRCodeViewController>(bindingStep);
    scanner->setTitle(title);
    scanner->setQRCodeSuncessBlock(std::move(success));
    // Fail and cancel share this close. It pops the top of the scanner's stack without animation,
    // and it does nothing once the scanner has no navigation controller.
    const auto close = [](QRCodeViewController& reader) {
        if (const auto navigation = reader.navigationController())
            navigation->popViewController(false);
    };
    scanner->setQRCodeFailBlock(close);
    scanner->setQRCodeCancleBlock(close);
    if (const auto navigation = opener.navigationController())
        navigation->pushViewController(scanner, true);
    return scanner;
}

void QRCodeViewController::closeOnTop(CloseOnTop::Close action) {
    // An empty action means a plain pop. In both cases closing_ is handed the work and applies it
    // once the scanner is on top.
    if (action)
        closing_.close(*this, std::move(action));
    else
        closing_.pop(*this);
}

QRCodeViewController::QRCodeViewController(std::optional<int> bindingStep) : bindingStep_(bindingStep) {}

// Stops the timer and the session even if stopQRCodeReading never ran, so neither outlives the
// screen.
QRCodeViewController::~QRCodeViewController() {
    if (lineTimer_)
        lineTimer_->invalidate();
    if (qrSession_)
        qrSession_->stopRunning();
}

// The order matters. initUI inserts the preview at index 0, beneath everything added later.
// startQRCodeReading starts the session that initUI made. The back button must exist before
// viewWillAppear dereferences ownBackButton_.
void QRCodeViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    initUI();
    setOverlayPickerView();
    startQRCodeReading();
    initTitleView();
    createBackBtn();
}

void QRCodeViewController::viewWillAppear(bool) {
    const auto navigation = navigationController();
    if (navigation)
        navigation->setNavigationBarHidden(false, true);
    // The bar, drawn nearly opaque over it, would let the covered arrow show through faintly.
    ownBackButton_->setHidden(navigation != nullptr);
}

void QRCodeViewController::viewDidAppear(bool) {
    closing_.screenDidAppear(*this);
}

void QRCodeViewController::willMoveToParentViewController(ui::ViewController* parent) {
    // Leaving the stack ends the reading; covered by the typed-number screen, it goes on.
    if (!parent)
        stopQRCodeReading();
}

void QRCodeViewController::initUI() {
    std::unique_ptr<media::FrameSource> camera = media::CaptureDevice::openDefaultVideoDevice();
    if (!camera)
        return; // no capture input: the overlay and the line still show
    qrSession_ = std::make_shared<media::CaptureSession>(std::move(camera));
    // shared_from_this needs the scanner to be owned by a shared_ptr, which openFrom's make_shared
    // provides.
    qrSession_->setDelegate(std::dynamic_pointer_cast<media::CaptureSessionDelegate>(shared_from_this()));
    qrSession_->setRectOfInterest(getReaderViewBoundsWithSize({kWindowSide, kWindowSide}));
    qrVideoPreviewLayer_ = media::CapturePreviewView::withSession(qrSession_);
    qrVideoPreviewLayer_->setFrame(view()->bounds());
    view()->insertSubviewAt(qrVideoPreviewLayer_, 0);
}

// The axes are swapped: the first and third values are fractions of the screen height, the second
// and fourth fractions of its width. For 200 x 200 on a 375 x 667 screen this gives (145/667,
// 87.5/375, 200/667, 200/375), about (0.217, 0.233, 0.300, 0.533).
gfx::Rect QRCodeViewController::getReaderViewBoundsWithSize(gfx::Size size) {
    const ui::Rect screen = ui::Screen::shared().bounds();
    const double width = screen.width();
    const double height = screen.height();
    return gfx::Rect(kWindowTop / height, ((width - size.width) / 2) / width, size.height / height,
                     size.width / width);
}

void QRCodeViewController::setOverlayPickerView() {
    const ui::Rect screen = ui::Screen::shared().bounds();
    const double width = screen.width();
    const double height = screen.height();
    const double left = windowLeft(width);
    const double bottom = kWindowTop + kWindowSide;

    // The 300-point line is centred on the screen and is wider than the window; on a 375-point
    // screen it starts at x 37.5.
    line_ = std::make_shared<ui::ImageView>(ui::Rect((width - kLineWidth) / 2, kWindowTop, kLineWidth, kLineHeight));
    line_->setImage(gfx::Image::named("ff_QRCodeScanLine"));
    view()->addSubview(line_);

    // Four translucent bands (above, left, right and below) cover everything except the window
    // itself.
    view()->addSubview(mask({0, 0, width, kWindowTop}));
    view()->addSubview(mask({0, kWindowTop, left, kWindowSide}));
    view()->addSubview(mask({width - left, kWindowTop, left, kWindowSide}));
    view()->addSubview(mask({0, bottom, width, height - bottom}));

    const ui::Point corners[] = {{left, kWindowTop}, {width - left, kWindowTop}, {left, bottom}, {width - left, bottom}};
    const char* marks[] = {"ScanQR1", "ScanQR2", "ScanQR3", "ScanQR4"};
    // Each corner image is centred on its window corner using the image's own size, so marks of
    // any size line up.
    for (int i = 0; i < 4; ++i) {
        auto mark = std::make_shared<ui::ImageView>(gfx::Image::named(marks[i]));
        const ui::Size size = mark->frame().size;
        mark->setFrame({corners[i].x - size.width / 2, corners[i].y - size.height / 2, size.width, size.height});
        view()->addSubview(mark);
    }

    // Two points taller each way than 20, so that the 18-point line fits; its middle stays at 380.
    auto hint = std::make_shared<ui::Label>(ui::Rect(left - 25, 368, 260, 24));
    hint->setText(core::localized("scan_to_watch"));
    hint->setFont(gfx::Font::boldSystemFont(18));
    hint->setTextColor(gfx::Color::white());
    hint->setTextAlignment(ui::TextAlignment::Center);
    // Dark beneath the white text, whatever the camera shows.
    hint->setBackgroundColor(gfx::Color::black(0.5));
    hint->layer().setCornerRadius(6);
    hint->setClipsToBounds(true);
    view()->addSubview(hint);

    // The typed-number button appears only when a binding step was given and the forgot-password
    // flag is clear at load time.
    if (bindingStep_ && !LoginViewController::isForgotPasswordFlow) {
        auto typed = std::make_shared<ui::Button>(ui::Rect(left, 400, kWindowSide, 40));
        typed->setTitle(core::localized("input_bind_number"));
        typed->titleLabel()->setFont(gfx::Font::systemFont(14));
        typed->setTitleColor(gfx::Color::white());
        typed->setBackgroundImage(gfx::Image::named("login_button"));
        typed->setTag(kTypedNumberButtonTag);
        // The control holds only a weak reference, so the view tree never keeps the controller
        // alive; a tap after the controller is gone does nothing.
        std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
        typed->addAction(ui::ControlEventTouchUpInside, [weakSelf](ui::Control&) {
            if (const auto self = std::static_pointer_cast<QRCodeViewController>(weakSelf.lock()))
                self->btn();
        });
        view()->addSubview(typed);
    }

    // A green 2-point border, one point wider than the window on each side. x is left - 1, and the
    // width W - 2 * left + 2 comes to 202, matching the fixed height.
    auto window = std::make_shared<ui::View>(ui::Rect(left - 1, kWindowTop, view()->bounds().width() - 2 * left + 2, 202));
    window->setBackgroundColor(std::nullopt);
    window->layer().setBorderColor(gfx::Color::fromRGB255(0, 255, 0));
    window->layer().setBorderWidth(2);
    view()->addSubview(window);
}

void QRCodeViewController::initTitleView() {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ScreenNavigationBar::apply(*this, [weakSelf] {
        if (const auto self = std::static_pointer_cast<QRCodeViewController>(weakSelf.lock()))
            self->setviewinfo();
    });
}

void QRCodeViewController::createBackBtn() {
    ownBackButton_ = std::make_shared<ui::Button>(ui::Rect(20, 28, 60, 24));
    ownBackButton_->setImage(gfx::Image::named("bar_back"));
    ownBackButton_->setTag(kOwnBackButtonTag);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ownBackButton_->addAction(ui::ControlEventTouchUpInside, [weakSelf](ui::Control&) {
        if (const auto self = std::static_pointer_cast<QRCodeViewController>(weakSelf.lock()))
            self->cancleQRCodeReading();
    });
    view()->addSubview(ownBackButton_);
}

void QRCodeViewController::startQRCodeReading() {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // Any earlier timer is invalidated first, so repeated starts leave exactly one timer stepping
    // the line every 0.05 s.
    if (lineTimer_)
        lineTimer_->invalidate();
    // The repeating timer invalidates itself on its first tick after the scanner is gone.
    lineTimer_ = core::Timer::scheduledTimer(kLineInterval, true, [weakSelf](core::Timer& timer) {
        if (const auto self = std::static_pointer_cast<QRCodeViewController>(weakSelf.lock()))
            self->animationLine();
        else
            timer.invalidate();
    });
    if (qrSession_)
        qrSession_->startRunning();
}

void QRCodeViewController::stopQRCodeReading() {
    if (lineTimer_) {
        lineTimer_->invalidate();
        // Resetting the pointer, not just invalidating the timer, is what makes isReading report
        // false.
        lineTimer_.reset();
    }
    if (qrSession_)
        qrSession_->stopRunning();
}

bool QRCodeViewController::isReading() const { return lineTimer_ != nullptr; }

void QRCodeViewController::cancleQRCodeReading() {
    // Reading stops before the cancel callback runs, since that callback may pop the scanner.
    stopQRCodeReading();
    if (QRCodeCancleBlock_)
        QRCodeCancleBlock_(*this);
}

void QRCodeViewController::captureOutputDidOutputMetadataObjects(media::CaptureSession&,
                                                                 const std::vector<media::MetadataObject>& objects) {
    // An empty report calls the fail callback without stopping the session. Through openFrom that
    // pops the scanner, and leaving the stack then stops reading.
    if (objects.empty()) {
        if (QRCodeFailBlock_)
            QRCodeFailBlock_(*this);
        return;
    }
    // Reading stops before either callback runs, and only the first object is examined.
    stopQRCodeReading();
    const std::optional<std::string>& text = objects.front().stringValue;
    if (text && isUsableScannedText(*text)) {
        if (QRCodeSuncessBlock_)
            QRCodeSuncessBlock_(*this, *text);
    } else if (QRCodeFailBlock_) {
        QRCodeFailBlock_(*this);
    }
}

// Runs a cycle driven by the shared lineRestarts flag. When the flag is set, the line jumps to 145
// and moves to 150. Each later tick adds 5 (155, 160 ... 330, 335). A top of 333 or more puts the
// line back at 145 and sets the flag, so the next tick starts over. A top above the window only
// sets the flag. Because the flag is shared, a new scanner continues from the last one's state.
void QRCodeViewController::animationLine() {
    if (!line_)
        return;
    ui::Rect frame = line_->frame();
    const double top = frame.y();
    if (lineRestarts) {
        frame.origin.y = kWindowTop;
        line_->setFrame(frame);
        lineRestarts = false;
        frame.origin.y = kWindowTop + kLineStep;
    } else if (top < kWindowTop) {
        lineRestarts = true;
        return;
    } else if (top >= kLineTurn) {
        frame.origin.y = kWindowTop;
        line_->setFrame(frame);
        lineRestarts = true;
        return;
    } else {
        frame.origin.y = top + kLineStep;
    }
    // The animation captures its own reference to the view and the target frame, not this.
    const std::shared_ptr<ui::ImageView> moving = line_;
    ui::View::animate(kLineInterval, [moving, frame] { moving->setFrame(frame); });
}

void QRCodeViewController::btn() {
    // Without a binding step there is no typed-number screen to open.
    if (!bindingStep_)
        return;
    auto typed = std::make_shared<AddWatchTextViewController>(*bindingStep_);
    typed->setTitle(core::localized("input_bind_number"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(typed, true);
}

void QRCodeViewController::setviewinfo() {
    // Reading stops before the animated pop instead of waiting for willMoveToParentViewController.
    stopQRCodeReading();
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
