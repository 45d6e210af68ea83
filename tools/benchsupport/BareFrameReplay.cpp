/*
 * Records one frame of a window at construction by scaling a cairo context over a recording
 * surface and having ViewRenderer draw the root into it. Each replay then paints that recording
 * into a fresh ARGB32 image surface of the same pixel size. The recording belongs to the object
 * and is destroyed with it; each replay makes and frees its own picture, so the measured cost
 * includes that allocation.
 */
#include "tools/benchsupport/BareFrameReplay.h"

#include "platform/ui/MediaTime.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/ViewRenderer.h"
#include "tools/benchsupport/ThreadCpu.h"

#include <algorithm>

namespace benchsupport {

BareFrameReplay::BareFrameReplay(ui::Window& window, double scale)
    : width_(static_cast<int>(window.bounds().width() * scale)),
      height_(static_cast<int>(window.bounds().height() * scale)) {
    const cairo_rectangle_t extents{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
    recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* recorder = cairo_create(recording_);
    // Scaling before drawing puts the renderer's window coordinates onto the scaled pixel grid.
    cairo_scale(recorder, scale, scale);
    ui::render::ViewRenderer(ui::currentMediaTime()).drawRoot(recorder, window);
    cairo_destroy(recorder);
}

BareFrameReplay::~BareFrameReplay() { cairo_surface_destroy(recording_); }

void BareFrameReplay::replay() const {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, recording_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushing ends cairo's drawing, so the pixel data read next holds the finished paint.
    cairo_surface_flush(picture);
    // Passing the pixel data through DoNotOptimize keeps the compiler from treating the paint as
    // unused.
    benchmark::DoNotOptimize(cairo_image_surface_get_data(picture));
    cairo_surface_destroy(picture);
}

double BareFrameReplay::cpuSecondsPerReplay(benchmark::IterationCount replays) const {
    const double before = processCpuSeconds();
    for (benchmark::IterationCount i = 0; i < replays; ++i)
        replay();
    // With zero replays asked, max with 1 avoids a division by zero, and the result is just the
    // CPU between the two readings.
    return (processCpuSeconds() - before) / static_cast<double>(std::max<benchmark::IterationCount>(1, replays));
}

} // namespace benchsupport
