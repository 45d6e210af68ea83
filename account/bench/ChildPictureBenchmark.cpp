#include "account/ChildProfile.h"
#include "platform/core/Paths.h"
#include "platform/gfx/JpegDecoder.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "platform/ui/testing/Harness.h"
#include "simulator/JpegPicture.h"
#include "tools/benchsupport/PeakResident.h"
#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <bit>
#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <unistd.h>

// What the child's profile does on the main thread with a camera-sized photo from the album: the
// picker reads the 4000 x 3000 JPEG, the cropper cuts the square under its frame at the picture's
// own pixels, and the profile scales it to the upload size and encodes the PNG it sends. Beside it,
// the same work with libjpeg-turbo and cairo alone: the whole picture decoded into a cairo surface,
// the square drawn from it scaled to 100 by 100 and written by cairo's PNG writer; and the same
// with the decoder asked for an eighth of the size and the square's rows alone. Each reports the
// CPU of every thread and the peak growth of the resident size per iteration; last, the whole way
// and the bare one at an eighth in turn, with the first's figures over the second's.
namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kUploadSide = 100;

// The photo in the album, written once and removed at exit.
struct AlbumPhoto {
    AlbumPhoto() { core::writeFileInPlace(path, simulator::jpegPicture(kPhotoWidth, kPhotoHeight, 11)); }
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

// Per iteration: the CPU of every thread and the largest peak of the resident size's growth.
class Measured {
public:
    explicit Measured(benchmark::State& state) : state_(state), cpu_(benchsupport::processCpuSeconds()) {}
    ~Measured() {
        state_.counters["CPU all threads ms"] = benchmark::Counter(
            (benchsupport::processCpuSeconds() - cpu_) * 1e3, benchmark::Counter::kAvgIterations);
        state_.counters["peak MiB"] = peak_;
    }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

    template <typename Work> void run(Work work) {
        const benchsupport::PeakResident resident;
        work();
        peak_ = std::max(peak_, resident.growthMegabytes());
    }

private:
    benchmark::State& state_;
    double cpu_;
    double peak_ = 0;
};

void decodePhoto(benchmark::State& state) {
    Measured measured(state);
    for (auto _ : state)
        measured.run(
            [] { benchmark::DoNotOptimize(media::ImagePickerController::imageAtPath(photoFile())); });
}
BENCHMARK(decodePhoto)->Unit(benchmark::kMillisecond);

// The whole picture's pixels, as a screen that shows it at full size reads them.
void decodePhotoAtFullSize(benchmark::State& state) {
    Measured measured(state);
    const std::string bytes = *core::readFile(photoFile());
    for (auto _ : state)
        measured.run([&] { benchmark::DoNotOptimize(gfx::JpegDecoder::decode(bytes, 8192)->surface()); });
}
BENCHMARK(decodePhotoAtFullSize)->Unit(benchmark::kMillisecond);

void cropPhoto(benchmark::State& state) {
    ui::testing::Harness harness;
    const gfx::ImagePtr photo = media::ImagePickerController::imageAtPath(photoFile());
    Measured measured(state);
    for (auto _ : state)
        measured.run([&] { benchmark::DoNotOptimize(croppedBy(harness, photo)); });
}
BENCHMARK(cropPhoto)->Unit(benchmark::kMillisecond);

// Each scaling decodes the square at an eighth and lets go of it with the upload's copy.
void scaleAndEncodeCrop(benchmark::State& state) {
    ui::testing::Harness harness;
    const gfx::ImagePtr cropped = croppedBy(harness, media::ImagePickerController::imageAtPath(photoFile()));
    Measured measured(state);
    for (auto _ : state)
        measured.run([&] { benchmark::DoNotOptimize(ChildProfile::uploadPicture(cropped)); });
}
BENCHMARK(scaleAndEncodeCrop)->Unit(benchmark::kMillisecond);

void pickedPhotoToUpload(benchmark::State& state) {
    ui::testing::Harness harness;
    Measured measured(state);
    for (auto _ : state) {
        measured.run([&] {
            const gfx::ImagePtr photo = media::ImagePickerController::imageAtPath(photoFile());
            benchmark::DoNotOptimize(ChildProfile::uploadPicture(croppedBy(harness, photo)));
        });
    }
}
BENCHMARK(pickedPhotoToUpload)->Unit(benchmark::kMillisecond);

// The bare way: libjpeg-turbo into cairo's layout, cairo for the rest.

constexpr J_COLOR_SPACE kCairoLayout =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The square's rows (the picture's middle, as the cropper first shows it) decoded at 1/reduction of
// the size into a surface; the surface and where the square starts in it.
struct Decoded {
    cairo_surface_t* surface = nullptr;
    int squareLeft = 0;
    int squareSide = 0;
};

Decoded bareDecode(const std::string& bytes, unsigned reduction) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = kCairoLayout;
    info.scale_num = 1;
    info.scale_denom = reduction;
    jpeg_start_decompress(&info);
    const auto side = static_cast<JDIMENSION>(std::min(info.output_width, info.output_height));
    const JDIMENSION wanted = (info.output_width - side) / 2;
    // At full size the whole picture, as a screen showing it holds it; smaller, the square's columns.
    JDIMENSION left = 0;
    JDIMENSION columns = info.output_width;
    if (reduction > 1) {
        left = wanted;
        columns = side;
        jpeg_crop_scanline(&info, &left, &columns);
    }
    Decoded decoded;
    decoded.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(columns),
                                                 static_cast<int>(info.output_height));
    cairo_surface_flush(decoded.surface);
    unsigned char* pixels = cairo_image_surface_get_data(decoded.surface);
    const int stride = cairo_image_surface_get_stride(decoded.surface);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(decoded.surface);
    decoded.squareLeft = static_cast<int>(wanted - left);
    decoded.squareSide = static_cast<int>(side);
    return decoded;
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string bareUpload(const std::filesystem::path& path, unsigned reduction) {
    const Decoded decoded = bareDecode(readWhole(path), reduction);
    cairo_surface_t* upload = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kUploadSide, kUploadSide);
    cairo_t* cr = cairo_create(upload);
    const double factor = static_cast<double>(kUploadSide) / decoded.squareSide;
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, decoded.surface, -decoded.squareLeft, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(decoded.surface);
    std::string png;
    cairo_surface_write_to_png_stream(upload, appendTo, &png);
    cairo_surface_destroy(upload);
    return png;
}

void bareDecodeAtFullSize(benchmark::State& state) {
    Measured measured(state);
    const std::string bytes = readWhole(photoFile());
    for (auto _ : state)
        measured.run([&] { cairo_surface_destroy(bareDecode(bytes, 1).surface); });
}
BENCHMARK(bareDecodeAtFullSize)->Unit(benchmark::kMillisecond);

void barePhotoToUpload(benchmark::State& state) {
    const auto reduction = static_cast<unsigned>(state.range(0));
    Measured measured(state);
    for (auto _ : state)
        measured.run([&] { benchmark::DoNotOptimize(bareUpload(photoFile(), reduction)); });
}
BENCHMARK(barePhotoToUpload)->ArgName("reduction")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The whole way and the bare one at an eighth in turn within each iteration, so that the load of a
// shared machine falls on both alike: the peaks (the largest of the iterations'), the CPU of every
// thread, and the whole way's over the bare one's ("peak against bare", "CPU against bare").
void pickedPhotoToUploadBesideBare(benchmark::State& state) {
    ui::testing::Harness harness;
    double peak = 0, barePeak = 0, cpu = 0, bareCpu = 0;
    const auto measure = [](double& peakOf, double& cpuOf, const auto& work) {
        const double before = benchsupport::processCpuSeconds();
        const benchsupport::PeakResident resident;
        work();
        peakOf = std::max(peakOf, resident.growthMegabytes());
        cpuOf += benchsupport::processCpuSeconds() - before;
    };
    for (auto _ : state) {
        measure(peak, cpu, [&] {
            const gfx::ImagePtr photo = media::ImagePickerController::imageAtPath(photoFile());
            benchmark::DoNotOptimize(ChildProfile::uploadPicture(croppedBy(harness, photo)));
        });
        measure(barePeak, bareCpu, [] { benchmark::DoNotOptimize(bareUpload(photoFile(), 8)); });
    }
    const auto perIteration = static_cast<double>(state.iterations());
    state.counters["peak MiB"] = peak;
    state.counters["bare peak MiB"] = barePeak;
    state.counters["peak against bare"] = peak / barePeak;
    state.counters["CPU ms"] = cpu * 1e3 / perIteration;
    state.counters["bare CPU ms"] = bareCpu * 1e3 / perIteration;
    state.counters["CPU against bare"] = cpu / bareCpu;
}
BENCHMARK(pickedPhotoToUploadBesideBare)->Unit(benchmark::kMillisecond);

} // namespace
