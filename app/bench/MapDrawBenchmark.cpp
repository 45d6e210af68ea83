// The map of the home screen: a screen-sized map with a watch's safety circle and two pins. What a
// moved watch costs the map (a region change and the layout that follows), and what drawing the
// window with the map costs when something draws it (the desktop's frame, a screenshot). CPU of
// every thread of the process per iteration beside the benchmark's own timer. Last, a screenshot as
// the headless walk writes it.
#include "tools/benchsupport/ThreadCpu.h"
#include "platform/map/Circle.h"
#include "platform/map/CircleRenderer.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/PointAnnotation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/testing/Harness.h"

#include <benchmark/benchmark.h>

namespace {

// Every thread of the process.
using benchsupport::processCpuSeconds;

const map::Coordinate kWatch{39.908692, 116.397477};

class CircleDelegate final : public map::MapViewDelegate {
public:
    std::shared_ptr<map::OverlayRenderer>
    mapViewRendererForOverlay(map::MapView&, const std::shared_ptr<map::Overlay>& overlay) override {
        auto renderer = std::make_shared<map::CircleRenderer>(std::static_pointer_cast<map::Circle>(overlay));
        renderer->setFillColor(gfx::Color::fromRGB255(137, 170, 213, 0.2));
        renderer->setStrokeColor(gfx::Color::fromRGB255(117, 161, 220, 0.8));
        renderer->setLineWidth(2);
        return renderer;
    }
};

// The home screen's map has no overlays; a safety area's screen shows its circle.
class HomeMap {
public:
    explicit HomeMap(bool withCircle = true) {
        auto screen = std::make_shared<ui::ViewController>();
        map_ = std::make_shared<map::MapView>(screen->view()->bounds());
        map_->setDelegate(delegate_);
        map_->setRegion(map::CoordinateRegion::withDistance(kWatch, 600, 600));
        if (withCircle)
            map_->addOverlay(std::make_shared<map::Circle>(kWatch, 150));
        map_->addAnnotation(std::make_shared<map::PointAnnotation>(kWatch, "watch"));
        map_->addAnnotation(
            std::make_shared<map::PointAnnotation>(map::Coordinate{39.9096, 116.3975}, "phone"));
        screen->view()->addSubview(map_);
        harness_.show(screen);
        harness_.runPending();
    }

    map::MapView& map() { return *map_; }
    ui::Window& window() { return *harness_.window(); }

private:
    ui::testing::Harness harness_;
    std::shared_ptr<CircleDelegate> delegate_ = std::make_shared<CircleDelegate>();
    std::shared_ptr<map::MapView> map_;
};

void countCpu(benchmark::State& state, double cpuBefore) {
    state.counters["CPU, all threads (us)"] = benchmark::Counter(
        (processCpuSeconds() - cpuBefore) * 1e6, benchmark::Counter::kAvgIterations);
}

void MapMovedAndLaidOut(benchmark::State& state) {
    HomeMap home;
    double step = 0;
    const double cpu = processCpuSeconds();
    for (auto _ : state) {
        step = step > 0.001 ? 0 : step + 0.0001;
        home.map().setCenterCoordinate({kWatch.latitude + step, kWatch.longitude});
        home.window().layoutIfNeeded();
    }
    countCpu(state, cpu);
}
BENCHMARK(MapMovedAndLaidOut)->Unit(benchmark::kMicrosecond);

void WindowWithMapDrawn(benchmark::State& state) {
    HomeMap home(state.range(0) != 0);
    const double cpu = processCpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::render::Screenshot::image(home.window()));
    countCpu(state, cpu);
}
BENCHMARK(WindowWithMapDrawn)->ArgName("circle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A screenshot as the headless walk writes it: drawn, then encoded as PNG.
void WindowWithMapEncoded(benchmark::State& state) {
    HomeMap home;
    const double cpu = processCpuSeconds();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = ui::render::Screenshot::pngData(home.window()).size();
    countCpu(state, cpu);
    state.counters["PNG bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WindowWithMapEncoded)->Unit(benchmark::kMillisecond);

} // namespace
