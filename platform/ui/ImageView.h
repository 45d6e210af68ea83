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
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images);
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

    // A copy of a picture of the view scaled to the pixels it covers where it is drawn, which the
    // renderer keeps here so that a large picture is scaled once, not at every frame (a view filled
    // from a URL is given one made ahead by the picture loader). It is handed back while the picture
    // and that pixel size stay; another picture (or highlighted picture, or animation) drops it, and
    // so does the view's end; the same picture set again keeps it.
    ImagePtr scaledCopy(const ImagePtr& picture, gfx::PixelSize pixels) const;
    void keepScaledCopy(const ImagePtr& picture, ImagePtr copy) const;

private:
    struct ScaledCopy {
        std::weak_ptr<const gfx::Image> of;
        ImagePtr copy;
    };

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
    mutable ScaledCopy scaledCopy_;
};

} // namespace ui
