/*
 * Picks what to show by media time and keeps one scaled copy of a picture for the renderer.
 * Setting the image, the highlighted image or the animation frames drops the copy, and scaledCopy
 * hands the copy back only for the same picture at the same pixel size. startAnimating records the
 * media time, and displayedImage and isAnimating work out the frame and the end of the repeats
 * from the time elapsed since then.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/MediaTime.h"

#include <cmath>

namespace ui {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// This goes through the frame constructor so that touches are turned off too; a null picture gives
// a zero size.
ImageView::ImageView(ImagePtr image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}}) {
    image_ = std::move(image);
}

void ImageView::setImage(ImagePtr image) {
    if (image == image_) {
        return; // its copy still stands
    }
    image_ = std::move(image);
    scaledCopy_ = {};
}

void ImageView::setHighlightedImage(ImagePtr image) {
    highlightedImage_ = std::move(image);
    scaledCopy_ = {};
}

void ImageView::setAnimationImages(std::vector<ImagePtr> images) {
    animationImages_ = std::move(images);
    scaledCopy_ = {};
}

ImagePtr ImageView::scaledCopy(const ImagePtr& picture, gfx::PixelSize pixels) const {
    const ImagePtr& copy = scaledCopy_.copy;
    // The copy holds only a weak reference to its source, so a source that has been freed, or a
    // different picture, never matches.
    const bool same = picture && scaledCopy_.of.lock() == picture;
    return same && copy && copy->pixelSize() == pixels ? copy : nullptr;
}

void ImageView::keepScaledCopy(const ImagePtr& picture, ImagePtr copy) const {
    // Only one copy is kept, and storing a new one replaces it; the method can be const because
    // the member is mutable.
    scaledCopy_ = {picture, std::move(copy)};
}

double ImageView::animationDuration() const {
    // The default is 30 frames per second, so 15 frames take 0.5 s.
    return animationDuration_ > 0 ? animationDuration_ : static_cast<double>(animationImages_.size()) / 30.0;
}

void ImageView::startAnimating() {
    // Starting again while already animating keeps the first start time.
    if (animationImages_.empty() || animating_) {
        return;
    }
    animating_ = true;
    animationStart_ = currentMediaTime();
}

void ImageView::stopAnimating() {
    animating_ = false;
}

bool ImageView::isAnimating() const {
    if (!animating_ || animationImages_.empty()) {
        return false;
    }
    // With 3 repeats of 0.5 s, this turns false 1.5 s after the start even though animating_ stays
    // set.
    return repeatCount_ <= 0 || currentMediaTime() - animationStart_ < repeatCount_ * animationDuration();
}

ImagePtr ImageView::displayedImage(double mediaTime) const {
    if (animating_ && !animationImages_.empty() && animationDuration() > 0) {
        // A media time before the start counts as zero, so the first frame shows.
        const double elapsed = std::max(0.0, mediaTime - animationStart_);
        if (repeatCount_ <= 0 || elapsed < repeatCount_ * animationDuration()) {
            const double perFrame = animationDuration() / animationImages_.size();
            const auto frame =
                static_cast<std::size_t>(std::floor(std::fmod(elapsed, animationDuration()) / perFrame));
            return animationImages_[std::min(frame, animationImages_.size() - 1)];
        }
    }
    // When not animating, or once the repeats are over, the highlighted image shows if it is set
    // and the view is highlighted; otherwise the plain image shows.
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size size) const {
    // When there is a picture, the asked-for size is ignored.
    return image_ ? image_->size() : size;
}

} // namespace ui
