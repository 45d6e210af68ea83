#include "account/ChildProfile.h"
#include "platform/core/Paths.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "platform/ui/testing/Harness.h"
#include "simulator/JpegPicture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

// What the child's profile does on the main thread with a camera-sized photo from the album: the
// picker reads the 4000 x 3000 JPEG, the cropper cuts the square under its frame at the picture's
// own pixels, and the profile scales it to the upload size and encodes the PNG it sends.
namespace {

// The photo in the album, written once and removed at exit.
struct AlbumPhoto {
    AlbumPhoto() { core::writeFileInPlace(path, simulator::jpegPicture(4000, 3000, 11)); }
    ~AlbumPhoto() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("quorvane-bench-photo-" + std::to_string(::getpid()) + ".jpg");
};

const std::filesystem::path& photoFile() {
    static const AlbumPhoto photo;
    return photo.path;
}

gfx::ImagePtr croppedBy(ui::testing::Harness& harness, const gfx::ImagePtr& photo) {
    auto cropper = std::make_shared<ui::kit::ImageCropperViewController>(photo);
    harness.show(cropper);
    return cropper->croppedImage();
}

void decodePhoto(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(media::ImagePickerController::imageAtPath(photoFile()));
}
BENCHMARK(decodePhoto)->Unit(benchmark::kMillisecond);

void cropPhoto(benchmark::State& state) {
    ui::testing::Harness harness;
    const gfx::ImagePtr photo = media::ImagePickerController::imageAtPath(photoFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(croppedBy(harness, photo));
}
BENCHMARK(cropPhoto)->Unit(benchmark::kMillisecond);

void scaleAndEncodeCrop(benchmark::State& state) {
    ui::testing::Harness harness;
    const gfx::ImagePtr cropped = croppedBy(harness, media::ImagePickerController::imageAtPath(photoFile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ChildProfile::uploadPicture(cropped));
}
BENCHMARK(scaleAndEncodeCrop)->Unit(benchmark::kMillisecond);

void pickedPhotoToUpload(benchmark::State& state) {
    ui::testing::Harness harness;
    for (auto _ : state) {
        const gfx::ImagePtr photo = media::ImagePickerController::imageAtPath(photoFile());
        benchmark::DoNotOptimize(ChildProfile::uploadPicture(croppedBy(harness, photo)));
    }
}
BENCHMARK(pickedPhotoToUpload)->Unit(benchmark::kMillisecond);

} // namespace
