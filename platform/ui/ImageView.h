#pragma once

#include "platform/ui/View.h"

#include <vector>

namespace ui {

// Shows a picture, or cycles through animation frames while animating. It takes no touches unless
// told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // Sized to the picture.
    explicit ImageView(ImagePtr image);

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) { image_ = std::move(image); }
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
    // Seconds per cycle; 0 means 1/30 s per frame.
    double animationDuration() const;
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // 0 repeats without end.
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    double animationStartTime() const { return animationStart_; }

    // The picture shown at the media time: the animation frame while animating, else the image.
    ImagePtr displayedImage(double mediaTime) const;

    Size sizeThatFits(Size size) const override;

private:
    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
};

} // namespace ui
