// The album of a watch's photos with twelve photos in its grid and one in its preview: one frame of
// the window drawn at scale 2, as the desktop draws it sixty times a second, once the photos have
// arrived through the image loader from the simulated file server. The photos are JPEGs of the
// argument's width (four to three). CPU of every thread per frame beside the benchmark's timer, that
// of the first frame, and that of the photos' arrival before it (where the image loader decodes
// each photo and scales it to the pixels its view covers); beside them, cairo replaying what a frame
// paints, recorded once: the renderer's cost over the paint itself.
#include "messages/PhotoCollectionViewCell.h"
#include "messages/PhotoViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/testing/Harness.h"
#include "simulator/JpegPicture.h"
#include "simulator/SimulatedService.h"
#include "store/DataManager.h"
#include "tools/benchsupport/BareFrameReplay.h"
#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kPhotos = 12;
constexpr const char* kWatch = "2001";
constexpr const char* kBindNumber = "bench-watch";

bool showsAPhoto(const ui::ImageView& view) {
    return view.image() && view.image()->name() != PhotoViewController::kPendingPhotoPath;
}

// The screen with its photos shown, against a file server of its own.
class ShownAlbum {
public:
    explicit ShownAlbum(int photoWidth) {
        service_.start();
        service_.useAsServiceEndpoint();
        DataManager& store = DataManager::shareInstance();
        store.createDataBaseAndTable();
        store.createDeviceTable();
        store.createPhoto();
        DeviceModel watch;
        watch.BindNumber = kBindNumber;
        watch.DeviceID = kWatch;
        store.addFavourite(watch);
        for (int i = 1; i <= kPhotos; ++i) {
            const std::string path = "/Photo/" + std::to_string(i) + ".jpg";
            service_.addPicture(path, simulator::jpegPicture(static_cast<std::uint32_t>(photoWidth),
                                                             static_cast<std::uint32_t>(photoWidth * 3 / 4),
                                                             static_cast<std::uint32_t>(i)));
            PhotoModel photo;
            photo.DevicePhotoId = std::to_string(i);
            photo.DeviceID = kWatch;
            photo.Source = "watch";
            photo.Path = path;
            photo.CreateTime = "2026-12-16 08:00:00";
            photo.Address = "an address";
            store.addPhotoPhotoId(photo);
        }
        const double opened = benchsupport::processCpuSeconds();
        album_ = std::make_shared<PhotoViewController>(WatchArgument::withBindNumber(kBindNumber));
        navigation_ = harness_.showInNavigation(album_);
        harness_.settle();
        core::RunLoop::main().runUntil([&] { return photosShown() == kPhotos + 1; });
        harness_.runPending();
        arrivalCpuSeconds_ = benchsupport::processCpuSeconds() - opened;
    }
    ~ShownAlbum() { service_.stop(); }
    ShownAlbum(const ShownAlbum&) = delete;
    ShownAlbum& operator=(const ShownAlbum&) = delete;

    ui::Window& window() { return *harness_.window(); }
    // CPU of every thread from the screen's opening until its photos show: the screen built, the
    // photos served, fetched, decoded and scaled.
    double arrivalCpuSeconds() const { return arrivalCpuSeconds_; }

    // The image views of the grid and the preview that show a downloaded photo (a cell shows the
    // loading picture until then).
    int photosShown() {
        int shown = showsAPhoto(*album_->photo_ImageView()) ? 1 : 0;
        for (const auto& cell : album_->collectionView()->visibleCells()) {
            const auto photoCell = std::dynamic_pointer_cast<PhotoCollectionViewCell>(cell);
            shown += photoCell && showsAPhoto(*photoCell->image_ImageView()) ? 1 : 0;
        }
        return shown;
    }

private:
    ui::testing::Harness harness_;
    simulator::SimulatedService service_;
    std::shared_ptr<PhotoViewController> album_;
    std::shared_ptr<ui::NavigationController> navigation_;
    double arrivalCpuSeconds_ = 0;
};

constexpr double kFrameScale = 2.0;

// Beside the frames, as many bare replays of the same paint, and the first and later frames' CPU
// over a replay's ("first frame against replay", "later frames against replay").
void AlbumFrame(benchmark::State& state) {
    ShownAlbum album(static_cast<int>(state.range(0)));
    ui::render::ScreenshotOptions options;
    options.scale = kFrameScale;
    const double first = benchsupport::processCpuSeconds();
    benchmark::DoNotOptimize(ui::render::Screenshot::image(album.window(), options));
    const double cpu = benchsupport::processCpuSeconds();
    const double firstFrame = cpu - first;
    state.counters["first frame CPU ms"] = firstFrame * 1e3;
    state.counters["arrival CPU ms"] = album.arrivalCpuSeconds() * 1e3;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::render::Screenshot::image(album.window(), options));
    const double laterFrames =
        (benchsupport::processCpuSeconds() - cpu) / static_cast<double>(state.iterations());
    state.counters["CPU all threads ms"] = laterFrames * 1e3;
    state.counters["photos shown"] = album.photosShown();
    const double replay = benchsupport::BareFrameReplay(album.window(), kFrameScale).cpuSecondsPerReplay(state.iterations());
    state.counters["replay CPU ms"] = replay * 1e3;
    state.counters["first frame against replay"] = firstFrame / replay;
    state.counters["later frames against replay"] = laterFrames / replay;
}
BENCHMARK(AlbumFrame)->ArgName("photo width")->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

} // namespace
