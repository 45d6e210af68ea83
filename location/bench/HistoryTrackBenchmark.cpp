// The history screen's work on a day's track of 1,000, 5,000 and 20,000 points: the correction
// (the spike filter, then the LBS snapping for watches with GPS, or the clusters for the others),
// and showing the track (the pins and the map's region) with one frame drawn at scale 2 (the
// map's views made for every pin, the map painted, the tree drawn). Then one frame alone, beside
// cairo replaying what that frame paints, recorded once: the renderer's cost over the paint itself.

#include "location/HistoryViewController.h"
#include "location/TrackCorrection.h"
#include "platform/core/RunLoop.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/KeptPicture.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/testing/Harness.h"
#include "store/DataManager.h"
#include "tools/benchsupport/BareFrameReplay.h"
#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

// A day's track as watches send it, on a day that circles one area: a walk around a loop of a few
// kilometres with GPS, WIFI and LBS fixes, stays of repeated LBS fixes, now and then a spike, in a
// fixed pseudo-random order. The more fixes, the more crowded the loop.
std::vector<HistoryPoint> dayOf(std::size_t n) {
    std::vector<HistoryPoint> track(n);
    std::uint64_t state = 88172645463325252ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state % 1000000) / 1000000.0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double angle = 6.283185307 * static_cast<double>(i) / static_cast<double>(n);
        HistoryPoint& point = track[i];
        point.latitude = 22.5431 + 0.02 * std::sin(angle) + 0.0003 * (next() - 0.5);
        point.longitude = 114.0579 + 0.02 * (1 - std::cos(angle)) + 0.0003 * (next() - 0.5);
        const double kind = next();
        point.locationType = kind < 0.6 ? 1 : kind < 0.85 ? 2 : 3;
        if (point.locationType == 2 && i >= 2 && next() < 0.3) {
            track[i - 1].locationType = 2;
            track[i - 2].locationType = 2;
            track[i - 1].latitude = track[i - 2].latitude;
            track[i - 1].longitude = track[i - 2].longitude;
        }
        if (next() < 0.01)
            point.latitude += 0.03;
    }
    return track;
}

void BM_CorrectTrack(benchmark::State& state) {
    const auto day = dayOf(static_cast<std::size_t>(state.range(0)));
    const bool isGPS = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto track = day;
        state.ResumeTiming();
        TrackCorrection::correctTrack(track, isGPS);
        benchmark::DoNotOptimize(track.data());
    }
    // Points per second: the same for every size when the correction is linear in the track.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(isGPS ? "filter + LBS snapping" : "filter + clusters");
}
BENCHMARK(BM_CorrectTrack)->ArgsProduct({{1000, 5000, 20000}, {1, 0}})->Unit(benchmark::kMillisecond);

// The history screen in a navigation stack, on virtual time, with no watch stored (its first load
// finds no service and shows nothing).
class ShownHistoryScreen {
public:
    ShownHistoryScreen() {
        DataManager::shareInstance().createDataBaseAndTable();
        DataManager::shareInstance().createDeviceTable();
        screen_ = std::make_shared<HistoryViewController>(WatchArgument{});
        navigation_ = harness_.showInNavigation(screen_);
        harness_.settle();
    }

    HistoryViewController& screen() { return *screen_; }
    ui::Window& window() { return *harness_.window(); }

private:
    ui::testing::Harness harness_;
    std::shared_ptr<HistoryViewController> screen_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

void BM_ShowViewAndOneFrame(benchmark::State& state) {
    ShownHistoryScreen shown;
    const auto day = dayOf(static_cast<std::size_t>(state.range(0)));
    ui::render::ScreenshotOptions options;
    options.scale = 2.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& map = *shown.screen().mapView();
        map.removeAnnotations(map.annotations());
        shown.screen().setDataArray(day);
        state.ResumeTiming();
        shown.screen().showView();
        core::RunLoop::main().runPending(); // the map asks for the pins' views on its next turn
        benchmark::DoNotOptimize(ui::render::Screenshot::image(shown.window(), options));
    }
}
BENCHMARK(BM_ShowViewAndOneFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

constexpr double kFrameScale = 2.0;

// A track whose last 200 points lie around its end, where the map is centred, and whose others lie
// a degree away: what is on screen stays the same while the track grows.
std::vector<HistoryPoint> offScreenDayOf(std::size_t n) {
    std::vector<HistoryPoint> track = dayOf(n);
    const std::size_t near = std::min<std::size_t>(200, n);
    const HistoryPoint end = track.back();
    for (std::size_t i = 0; i < n; ++i) {
        HistoryPoint& point = track[i];
        if (i + near < n) {
            point.latitude += 1.0;
            continue;
        }
        const double step = static_cast<double>(i + near - n) / static_cast<double>(near);
        point.latitude = end.latitude + 0.004 * std::sin(6.283185307 * step);
        point.longitude = end.longitude + 0.004 * std::cos(6.283185307 * step);
    }
    return track;
}

// The history screen showing a track's pins, with their views made and the window laid out.
class HistoryFrame {
public:
    explicit HistoryFrame(const benchmark::State& state) {
        const auto n = static_cast<std::size_t>(state.range(0));
        shown_.screen().setDataArray(state.range(1) != 0 ? offScreenDayOf(n) : dayOf(n));
        shown_.screen().showView();
        core::RunLoop::main().runPending();
        shown_.window().layoutIfNeeded();
    }

    ui::Window& window() { return shown_.window(); }

    // Moves the topmost pin on screen half a point, or back: a change the next frame draws.
    void changeAPin() {
        if (!changed_) {
            const auto& map = *shown_.screen().mapView();
            for (const auto& layer : map.subviews())
                for (const auto& pin : layer->subviews())
                    if (dynamic_cast<map::AnnotationView*>(pin.get()) &&
                        pin->frame().intersects(map.bounds()))
                        changed_ = pin;
        }
        if (changed_) {
            nudged_ = !nudged_;
            const ui::Point centre = changed_->center();
            changed_->setCenter({centre.x + (nudged_ ? 0.5 : -0.5), centre.y});
        }
    }

    // The pins whose views lie on the map's screen.
    int pinsOnScreen() {
        const auto& map = *shown_.screen().mapView();
        int count = 0;
        for (const auto& layer : map.subviews())
            for (const auto& pin : layer->subviews())
                count += pin->frame().intersects(map.bounds()) ? 1 : 0;
        return count;
    }

private:
    ShownHistoryScreen shown_;
    std::shared_ptr<ui::View> changed_;
    bool nudged_ = false;
};

void reportFrame(benchmark::State& state, HistoryFrame& frame, double cpuBefore) {
    state.counters["CPU all threads us"] = benchmark::Counter(
        (benchsupport::processCpuSeconds() - cpuBefore) * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["pins on screen"] = frame.pinsOnScreen();
    state.SetLabel(state.range(1) != 0 ? "200 pins on screen" : "a day around a loop");
}

// How the pins are drawn frame after frame.
enum Pins { still, oneChangedEachFrame, neverKept };

// Frames of the screen: standing still, where from the second frame on the pins' pixels are those the
// first drew (ui::render::KeptPicture); with one pin changed before each frame, so that every frame
// draws the pins and keeps their pixels again; or with every view drawn, nothing kept. Beside them,
// as many bare replays of the same paint, and the frames' CPU over the replays' ("against replay").
void BM_HistoryFrame(benchmark::State& state) {
    HistoryFrame frame(state);
    ui::render::ScreenshotOptions options;
    options.scale = kFrameScale;
    options.keepsPictures = state.range(2) != neverKept;
    const int copies = ui::render::KeptPicture::copies();
    const double cpu = benchsupport::processCpuSeconds();
    for (auto _ : state) {
        if (state.range(2) == oneChangedEachFrame)
            frame.changeAPin();
        benchmark::DoNotOptimize(ui::render::Screenshot::image(frame.window(), options));
    }
    const double frameCpu =
        (benchsupport::processCpuSeconds() - cpu) / static_cast<double>(state.iterations());
    reportFrame(state, frame, cpu);
    state.counters["frames copying the pins"] =
        benchmark::Counter(ui::render::KeptPicture::copies() - copies, benchmark::Counter::kAvgIterations);
    const double replayCpu = benchsupport::BareFrameReplay(frame.window(), kFrameScale).cpuSecondsPerReplay(state.iterations());
    state.counters["replay CPU us"] = replayCpu * 1e6;
    state.counters["against replay"] = frameCpu / replayCpu;
}

// The same frame's paint replayed by cairo alone.
void BM_HistoryFrameBareReplay(benchmark::State& state) {
    HistoryFrame frame(state);
    const benchsupport::BareFrameReplay bare(frame.window(), kFrameScale);
    const double cpu = benchsupport::processCpuSeconds();
    for (auto _ : state)
        bare.replay();
    reportFrame(state, frame, cpu);
}

void frameArguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"points", "offscreen", "pins"})
        ->ArgsProduct({{1000, 5000, 20000}, {0, 1}, {still, oneChangedEachFrame, neverKept}});
    benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_HistoryFrame)->Apply(frameArguments);

void replayArguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"points", "offscreen"})->ArgsProduct({{1000, 5000, 20000}, {0, 1}});
    benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_HistoryFrameBareReplay)->Apply(replayArguments);

} // namespace
