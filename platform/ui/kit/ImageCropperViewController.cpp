/*
 * Lets a person move and zoom a picture behind a fixed square crop frame, then returns the square
 * cut. viewDidLoad sets the frame at the view's width, scales the picture just enough to cover it,
 * and wires the buttons and gestures. panned and pinched change imageFrame_, and keepFrameCovered
 * clamps it so the picture always covers the frame before the image view moves. croppedImage maps
 * the frame back into picture pixels, and choose hands the result to the delegate.
 */
#include "platform/ui/kit/ImageCropperViewController.h"

#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui::kit {

ImageCropperViewController::ImageCropperViewController(gfx::ImagePtr image, double limitScaleRatio)
    : image_(std::move(image)), limitScaleRatio_(std::max(1.0, limitScaleRatio)) {}

void ImageCropperViewController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::black());
    view()->setClipsToBounds(true);
}

void ImageCropperViewController::viewDidLoad() {
    const gfx::Rect bounds = view()->bounds();
    cropFrame_ = {0, kFrameTop, bounds.width(), bounds.width()};
    const gfx::Size size = image_ ? image_->size() : gfx::Size{1, 1};
    // The larger ratio makes the picture cover the frame. For a view 320 wide and a 640 by 480
    // picture it is max(0.5, 0.667), giving 426.7 by 320 points centred on the frame.
    const double ratio = std::max(cropFrame_.width() / size.width, cropFrame_.height() / size.height);
    fillWidth_ = size.width * ratio;
    imageFrame_ = {cropFrame_.midX() - fillWidth_ / 2, cropFrame_.midY() - size.height * ratio / 2,
                   fillWidth_, size.height * ratio};

    imageView_ = std::make_shared<ImageView>(imageFrame_);
    imageView_->setImage(image_);
    imageView_->setContentMode(ContentMode::ScaleToFill);
    view()->addSubview(imageView_);

    auto frame = std::make_shared<View>(cropFrame_);
    frame->layer().setBorderWidth(1);
    frame->layer().setBorderColor(gfx::Color::white());
    frame->setUserInteractionEnabled(false);
    view()->addSubview(frame);

    auto self = std::static_pointer_cast<ImageCropperViewController>(shared_from_this());
    auto cancelButton = std::make_shared<Button>(gfx::Rect{10, bounds.height() - 60, 100, 50});
    cancelButton->setTitle(core::localized("cancel"));
    cancelButton->setTitleColor(gfx::Color::white());
    cancelButton->addTarget(self, &ImageCropperViewController::cancel, ControlEventTouchUpInside);
    view()->addSubview(cancelButton);
    auto chooseButton =
        std::make_shared<Button>(gfx::Rect{bounds.width() - 110, bounds.height() - 60, 100, 50});
    chooseButton->setTitle(core::localized("OK"));
    chooseButton->setTitleColor(gfx::Color::white());
    chooseButton->addTarget(self, &ImageCropperViewController::choose, ControlEventTouchUpInside);
    view()->addSubview(chooseButton);

    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addTarget(self, &ImageCropperViewController::panned);
    view()->addGestureRecognizer(pan);
    auto pinch = std::make_shared<PinchGestureRecognizer>();
    pinch->addTarget(self, &ImageCropperViewController::pinched);
    view()->addGestureRecognizer(pinch);
}

void ImageCropperViewController::panned(PanGestureRecognizer& pan) {
    const gfx::Point moved = pan.translationInView(view().get());
    // Resetting the translation makes each call report only the movement since the last one.
    pan.setTranslation({0, 0}, view().get());
    imageFrame_.origin.x += moved.x;
    imageFrame_.origin.y += moved.y;
    keepFrameCovered();
}

void ImageCropperViewController::pinched(PinchGestureRecognizer& pinch) {
    const double factor = pinch.scale();
    // Resetting the scale to 1 makes each factor relative to the previous call.
    pinch.setScale(1);
    zoom(factor, pinch.locationInView(view().get()));
}

void ImageCropperViewController::zoom(double factor, gfx::Point about) {
    // The width stays between the covering size and limitScaleRatio_ times it; applied is the
    // factor actually used after that clamp.
    const double width = std::clamp(imageFrame_.width() * factor, fillWidth_, fillWidth_ * limitScaleRatio_);
    const double applied = width / imageFrame_.width();
    // The point under the fingers stays put. With x at 0, about at 100 and a factor of 2, x
    // becomes 100 - 100 × 2 = -100, and the point, now 200 from x, is still at 100.
    imageFrame_ = {about.x - (about.x - imageFrame_.x()) * applied,
                   about.y - (about.y - imageFrame_.y()) * applied, width, imageFrame_.height() * applied};
    keepFrameCovered();
}

void ImageCropperViewController::keepFrameCovered() {
    // The left edge may go no further right than the crop's left edge, and the right edge no
    // further left than the crop's right edge. The zoom's lower bound keeps this range from being
    // empty.
    imageFrame_.origin.x =
        std::clamp(imageFrame_.x(), cropFrame_.maxX() - imageFrame_.width(), cropFrame_.x());
    imageFrame_.origin.y =
        std::clamp(imageFrame_.y(), cropFrame_.maxY() - imageFrame_.height(), cropFrame_.y());
    if (imageView_)
        imageView_->setFrame(imageFrame_);
}

gfx::ImagePtr ImageCropperViewController::croppedImage() const {
    if (!image_ || imageFrame_.isEmpty())
        return nullptr;
    // Pixels of the picture per point of the view at the present zoom; the cut starts on a whole
    // pixel, so that it shares the picture's pixels instead of copying them.
    const double pixelsPerPoint = image_->pixelWidth() / imageFrame_.width();
    const int side = std::clamp(static_cast<int>(std::lround(cropFrame_.width() * pixelsPerPoint)), 1,
                                std::min(image_->pixelWidth(), image_->pixelHeight()));
    const int left =
        std::clamp(static_cast<int>(std::lround((cropFrame_.x() - imageFrame_.x()) * pixelsPerPoint)), 0,
                   image_->pixelWidth() - side);
    const int top =
        std::clamp(static_cast<int>(std::lround((cropFrame_.y() - imageFrame_.y()) * pixelsPerPoint)), 0,
                   image_->pixelHeight() - side);
    return gfx::Image::cropped(image_, {left, top, side, side}, 1.0);
}

void ImageCropperViewController::choose() {
    if (auto delegate = delegate_.lock())
        delegate->imageCropperDidFinished(*this, croppedImage());
}

void ImageCropperViewController::cancel() {
    if (auto delegate = delegate_.lock())
        delegate->imageCropperDidCancel(*this);
}

} // namespace ui::kit
