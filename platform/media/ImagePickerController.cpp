/*
 * Builds the picker's screen: a green bar with a title and cancel, then either a grid of library
 * thumbnails or a camera preview with a shutter. Library files are listed from the folder by
 * extension and kept only if imageAtPath reads them; each button's tag holds its file's index, and
 * a tap reads the file again. The camera view owns a capture session that runs only while the view
 * is shown, and the shutter picks its newest frame. Every outcome goes to the delegate, which is
 * held weakly.
 */
#include "platform/media/ImagePickerController.h"

#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/gfx/BitmapContext.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/CapturePreviewView.h"
#include "platform/media/CaptureSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace media {

namespace {

// Height of the top bar; the grid and the preview are laid out below it.
constexpr double kBarHeight = 64;
// Deep enough for the white titles on it (4.5:1).
const gfx::Color kBarColor = gfx::Color::fromRGB255(46, 125, 50);

std::string lowered(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Case-insensitive, so "PHOTO.JPG" is listed too.
bool hasPictureExtension(const std::filesystem::path& path) {
    const std::string extension = lowered(path.extension().string());
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// The picture aspect-filled into a square, so every cell of the grid is alike.
gfx::ImagePtr thumbnailOf(const gfx::Image& image, double side) {
    gfx::BitmapContext context({side, side}, 2.0);
    const gfx::Size size = image.size();
    // The larger of the two scales covers the square: a 200x100 picture in a side of 76 gives
    // ratio 0.76 and is drawn 152x76 at x -38, so its sides fall outside and its middle shows.
    const double ratio = std::max(side / size.width, side / size.height);
    const double width = size.width * ratio;
    const double height = size.height * ratio;
    context.drawImage(image, {(side - width) / 2, (side - height) / 2, width, height});
    return context.makeImage();
}

std::vector<std::filesystem::path> pictureFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing or unreadable folder yields an empty list; sorting by path lists the files by
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && hasPictureExtension(entry.path()))
            files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

} // namespace

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType source) {
    if (source == ImagePickerSourceType::Camera)
        return CaptureDevice::isCameraAvailable();
    std::error_code error;
    return std::filesystem::is_directory(photoLibraryFolder(), error);
}

// Order: the configured folder, then XDG_PICTURES_DIR, then $HOME/Pictures. With none of these,
// the result is an empty path, which is_directory rejects, so the library is unavailable.
std::filesystem::path ImagePickerController::photoLibraryFolder() {
    const std::string configured = core::Configuration::current().photoLibrary;
    if (!configured.empty())
        return configured;
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return pictures;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "Pictures";
    return {};
}

gfx::ImagePtr ImagePickerController::imageAtPath(const std::filesystem::path& path) {
    // A file that cannot be read, or that is larger than kMaxFileBytes, gives no picture.
    const std::optional<std::string> data = core::readFile(path, kMaxFileBytes);
    if (!data)
        return nullptr;
    // A camera's photo is shown small and cut before it is sent: decoded as it is drawn.
    return gfx::decodeImageWhenDrawn(std::move(*data), kMaxPixelsPerSide);
}

ImagePickerController::ImagePickerController(ImagePickerSourceType source) : source_(source) {}

// Stops the capture thread even when the view never disappeared.
ImagePickerController::~ImagePickerController() {
    if (session_)
        session_->stopRunning();
}

// A null image is dropped, so a shutter tap before the first frame reports nothing.
void ImagePickerController::pickImage(const gfx::ImagePtr& image) {
    if (!image)
        return;
    if (auto delegate = delegate_.lock())
        delegate->imagePickerControllerDidFinishPickingImage(*this, image);
}

void ImagePickerController::loadView() {
    ui::ViewController::loadView();
    view()->setBackgroundColor(gfx::Color::black());
}

void ImagePickerController::viewDidLoad() {
    addBar();
    if (source_ == ImagePickerSourceType::Camera)
        addCameraPreview();
    else
        addLibraryGrid();
}

// Starts the session each time the view appears, and viewDidDisappear stops it, so the camera runs
// only while the view is shown. A session without input runs idle.
void ImagePickerController::viewWillAppear(bool) {
    if (session_ && !session_->isRunning())
        session_->startRunning();
}

void ImagePickerController::viewDidDisappear(bool) {
    if (session_)
        session_->stopRunning();
}

void ImagePickerController::addBar() {
    const double width = view()->bounds().width();
    auto bar = std::make_shared<ui::View>(gfx::Rect{0, 0, width, kBarHeight});
    bar->setBackgroundColor(kBarColor);
    auto title = std::make_shared<ui::Label>(gfx::Rect{70, 20, width - 140, 44});
    title->setText(core::localized(source_ == ImagePickerSourceType::Camera ? "camera" : "album"));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(title);
    auto cancelButton = std::make_shared<ui::Button>(gfx::Rect{width - 70, 20, 70, 44});
    cancelButton->setTitle(core::localized("cancel"));
    cancelButton->setTitleColor(gfx::Color::white());
    // shared_from_this needs the controller to be owned by a shared_ptr before viewDidLoad runs.
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    cancelButton->addTarget(self, &ImagePickerController::cancel, ui::ControlEventTouchUpInside);
    bar->addSubview(cancelButton);
    view()->addSubview(bar);
}

void ImagePickerController::addLibraryGrid() {
    const gfx::Rect bounds = view()->bounds();
    auto grid = std::make_shared<ui::ScrollView>(
        gfx::Rect{0, kBarHeight, bounds.width(), bounds.height() - kBarHeight});
    // As many 80-point columns as fit, and at least one: a width of 320 gives 4 columns of 80,
    // each holding a 76-point button inset by 2.
    const int columns = std::max(1, static_cast<int>(bounds.width() / kThumbnailSide));
    const double cell = bounds.width() / columns;
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    for (const auto& path : pictureFilesIn(photoLibraryFolder())) {
        const gfx::ImagePtr image = imageAtPath(path);
        if (!image)
            continue;
        // The index counts listed files, not folder entries, so unreadable files leave no gap in
        // the grid.
        const int index = static_cast<int>(files_.size());
        files_.push_back(path);
        auto button = std::make_shared<ui::Button>(
            gfx::Rect{(index % columns) * cell + 2, (index / columns) * cell + 2, cell - 4, cell - 4});
        button->setImage(thumbnailOf(*image, cell - 4));
        // Tags start at 1; pickFile subtracts 1 and rejects negatives, so a button with tag 0
        // picks nothing.
        button->setTag(index + 1);
        button->addTarget(self, &ImagePickerController::pickFile, ui::ControlEventTouchUpInside);
        grid->addSubview(button);
    }
    // Rows are rounded up: 5 files in 4 columns give 2 rows and a content height of 160.
    const int rows = (static_cast<int>(files_.size()) + columns - 1) / columns;
    grid->setContentSize({bounds.width(), rows * cell});
    view()->addSubview(grid);
}

void ImagePickerController::addCameraPreview() {
    const gfx::Rect bounds = view()->bounds();
    // The source may be null; the session then runs and the preview stays empty. The session
    // starts in viewWillAppear, not here.
    session_ = std::make_shared<CaptureSession>(CaptureDevice::openDefaultVideoDevice());
    auto preview = CapturePreviewView::withSession(session_);
    // Leaves 80 points at the bottom, where the 120-wide shutter sits centred with its top 64
    // above the bottom edge.
    preview->setFrame({0, kBarHeight, bounds.width(), bounds.height() - kBarHeight - 80});
    view()->addSubview(preview);
    auto shutter =
        std::make_shared<ui::Button>(gfx::Rect{(bounds.width() - 120) / 2, bounds.height() - 64, 120, 44});
    shutter->setTitle(core::localized("camera"));
    shutter->setTitleColor(gfx::Color::white());
    shutter->setBackgroundColor(kBarColor);
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    shutter->addTarget(self, &ImagePickerController::takeStill, ui::ControlEventTouchUpInside);
    view()->addSubview(shutter);
}

void ImagePickerController::pickFile(ui::Button& button) {
    // Reads the file again at tap time, so a file deleted or changed since it was listed reports
    // couldNotReadImage instead.
    const int index = button.tag() - 1;
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return;
    if (const gfx::ImagePtr image = imageAtPath(files_[static_cast<std::size_t>(index)]))
        pickImage(image);
    else if (auto delegate = delegate_.lock())
        delegate->imagePickerControllerCouldNotReadImage(*this);
}

// The newest frame is the still; before the first frame there is nothing to take.
void ImagePickerController::takeStill() {
    if (session_)
        pickImage(session_->latestFrame());
}

void ImagePickerController::cancel() {
    if (auto delegate = delegate_.lock())
        delegate->imagePickerControllerDidCancel(*this);
}

} // namespace media
