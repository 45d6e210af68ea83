#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class ImageView;
class PanGestureRecognizer;
class PinchGestureRecognizer;
} // namespace ui

namespace ui::kit {

class ImageCropperViewController;

// Hears the cropper's outcome on the main thread; the cropper does not dismiss itself.
class ImageCropperDelegate {
public:
    virtual ~ImageCropperDelegate() = default;
    virtual void imageCropperDidFinished(ImageCropperViewController& cropper,
                                         const gfx::ImagePtr& cropped) = 0;
    virtual void imageCropperDidCancel(ImageCropperViewController&) {}
};

// Crops a picture to a square frame as wide as the view, kFrameTop points from its top. The picture
// starts filling the frame; a pan moves it and a pinch zooms it, from filling the frame up to
// limitScaleRatio times that, and it always covers the frame. "OK" hands the delegate the part
// under the frame at the picture's own pixels, from the nearest whole pixel: it shares the
// picture's pixels (or what is left to decode of them) instead of copying them. "cancel" hands it
// nothing. Main thread only.
class ImageCropperViewController : public ViewController {
public:
    static constexpr double kFrameTop = 60;

    ImageCropperViewController(gfx::ImagePtr image, double limitScaleRatio = 3);

    void setDelegate(std::weak_ptr<ImageCropperDelegate> delegate) { delegate_ = std::move(delegate); }
    // In the view's coordinates.
    const gfx::Rect& cropFrame() const { return cropFrame_; }
    const gfx::Rect& imageFrame() const { return imageFrame_; }
    // The picture's pixels under the crop frame now.
    gfx::ImagePtr croppedImage() const;

    void loadView() override;
    void viewDidLoad() override;

private:
    void panned(PanGestureRecognizer& pan);
    void pinched(PinchGestureRecognizer& pinch);
    // Scales about the point (view coordinates) within the zoom limits, then covers the frame.
    void zoom(double factor, gfx::Point about);
    void keepFrameCovered();
    void choose();
    void cancel();

    gfx::ImagePtr image_;
    double limitScaleRatio_;
    std::weak_ptr<ImageCropperDelegate> delegate_;
    gfx::Rect cropFrame_;
    gfx::Rect imageFrame_;
    double fillWidth_ = 0;
    std::shared_ptr<ImageView> imageView_;
};

} // namespace ui::kit
