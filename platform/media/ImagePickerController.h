#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace ui {
class Button;
class ScrollView;
} // namespace ui

namespace media {

class CaptureSession;
class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera };

// Hears what the person picks. Called on the main thread; the picker does not dismiss itself.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker,
                                                            const gfx::ImagePtr& image) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController&) {}
    // A listed file was tapped but no longer reads as a picture within the caps.
    virtual void imagePickerControllerCouldNotReadImage(ImagePickerController&) {}
};

// The modal picker of a picture: from the photo library (the PNG and JPEG files of the folder the
// configuration's photoLibrary names, listed by name with thumbnails) or a still of the camera's
// capture session. A file that will not decode, or is larger than the caps, is not listed; a JPEG
// is decoded only as far as it is drawn (its thumbnail at an eighth of its size, say), so a file
// whose header reads but whose data is broken is listed and shows what could be decoded.
// Main thread only.
class ImagePickerController : public ui::ViewController {
public:
    static constexpr std::uint32_t kMaxPixelsPerSide = 8192;
    static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
    static constexpr double kThumbnailSide = 80;

    // The library when its folder exists; the camera when a default video input opens.
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    // The library's folder: the configuration's photoLibrary, else the XDG pictures folder.
    static std::filesystem::path photoLibraryFolder();
    // The picture in the file, or none when it is no readable PNG or JPEG within the caps. A JPEG's
    // pixels are decoded when drawn or read (gfx::decodeImageWhenDrawn).
    static gfx::ImagePtr imageAtPath(const std::filesystem::path& path);

    explicit ImagePickerController(ImagePickerSourceType source);
    ~ImagePickerController() override;

    ImagePickerSourceType sourceType() const { return source_; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The library's pictures, as the grid lists them (empty for the camera).
    const std::vector<std::filesystem::path>& libraryFiles() const { return files_; }
    // Reports the picture as picked, as a tap on it would (tests inject pictures this way).
    void pickImage(const gfx::ImagePtr& image);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void addBar();
    void addLibraryGrid();
    void addCameraPreview();
    void pickFile(ui::Button& button);
    void takeStill();
    void cancel();

    ImagePickerSourceType source_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::vector<std::filesystem::path> files_;
    std::shared_ptr<CaptureSession> session_;
};

} // namespace media
