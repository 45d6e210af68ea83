/*
 * Runs the two steps of picking a picture: presenting the picker, then, once it is dismissed,
 * presenting the cropper over the same screen.
 */
#include "platform/media/PickAndCrop.h"

#include "platform/ui/ViewController.h"

namespace media {

void presentImagePicker(ui::ViewController& screen, ImagePickerSourceType source,
                        std::weak_ptr<ImagePickerControllerDelegate> delegate) {
    if (!ImagePickerController::isSourceTypeAvailable(source))
        return;
    auto picker = std::make_shared<ImagePickerController>(source);
    picker->setDelegate(std::move(delegate));
    screen.presentViewController(picker, true);
}

void cropPickedImage(ImagePickerController& picker, const gfx::ImagePtr& image, ui::ViewController& screen,
                     std::weak_ptr<ui::kit::ImageCropperDelegate> delegate) {
    // The screen is held weakly, so the pending dismissal does not keep it alive; if it is gone by
    // the time the picker finishes closing, no cropper appears.
    picker.dismissViewController(true, [weakScreen = screen.weak_from_this(), image, delegate] {
        const auto presenter = weakScreen.lock();
        if (!presenter)
            return;
        auto cropper = std::make_shared<ui::kit::ImageCropperViewController>(image);
        cropper->setDelegate(delegate);
        presenter->presentViewController(cropper, true);
    });
}

} // namespace media
