#pragma once

#include "platform/gfx/Image.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/kit/ImageCropperViewController.h"

#include <memory>

namespace ui {
class ViewController;
}

// The way a screen takes a square picture from the person: the image picker on the camera or the
// album, then the cropper on the picked picture. The screen is the delegate of both and calls these
// from its picker operations; it still dismisses the cropper itself. Main thread only.
namespace media {

// Presents the picker on the source over the screen; nothing when the source is not available.
void presentImagePicker(ui::ViewController& screen, ImagePickerSourceType source,
                        std::weak_ptr<ImagePickerControllerDelegate> delegate);
// Dismisses the picker, then presents the cropper on the picked picture over the screen, if the
// screen is still there.
void cropPickedImage(ImagePickerController& picker, const gfx::ImagePtr& image, ui::ViewController& screen,
                     std::weak_ptr<ui::kit::ImageCropperDelegate> delegate);

} // namespace media
