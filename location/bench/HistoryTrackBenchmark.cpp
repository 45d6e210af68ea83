// The history screen's work on a day's track of 1,000, 5,000 and 20,000 points: the correction
// (the spike filter, then the LBS snapping for watches with GPS, or the clusters for the others),
// and showing the track (the pins and the map's region) with one frame drawn at scale 2 (the
// map's views made for every pin, the map painted, the tree drawn).

#include "location/HistoryViewController.h"
#include "location/TrackCorrection.h"
#include "platform/core/RunLoop.h"
#include "platform/map/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/testing/Harness.h"
#include "store/DataManager.h"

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
        screen_ = std::make_shared<HistoryViewController>();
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

} // namespace
