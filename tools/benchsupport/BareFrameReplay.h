#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace ui {
class Window;
}

namespace benchsupport {

// A window's frame as the renderer paints it, recorded once (a recording surface keeps only what
// reaches its extents) and replayed by cairo alone into new pictures of the window's pixels: the
// bare baseline of a frame.
class BareFrameReplay {
public:
    BareFrameReplay(ui::Window& window, double scale);
    ~BareFrameReplay();
    BareFrameReplay(const BareFrameReplay&) = delete;
    BareFrameReplay& operator=(const BareFrameReplay&) = delete;

    void replay() const;
    // CPU of every thread per replay, over as many replays as asked.
    double cpuSecondsPerReplay(benchmark::IterationCount replays) const;

private:
    int width_;
    int height_;
    cairo_surface_t* recording_;
};

} // namespace benchsupport
