#pragma once

#include "platform/ui/render/FrameDemand.h"
#include "platform/ui/render/InputMapper.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace ui::render {

struct ScreenshotOptions;

struct DesktopHostOptions {
    std::string title = "Quorvane";
    // Desktop points per phone point; 0: the largest of 2, 1.5 and 1 at which the window fits the
    // display (at least 1).
    double zoom = 0;
};

// A phone-sized desktop window (SDL2) that shows a ui::Window and takes its input while the main run
// loop runs as usual. The window is drawn when the tree may have changed (FrameDemand): after a turn
// of the loop that did work, at most about 60 times a second, and at that pace while an animation
// plays; straight into the window's own framebuffer where it has one (X11), else through a renderer.
// The desktop's events are read when its X connection has some, and four times a second in case
// they were taken off the connection meanwhile; on another display, at every frame slot. An idle
// screen costs nothing but those looks. Closing the window ends run().
class DesktopHost {
public:
    static constexpr double kFrameInterval = 1.0 / 60;
    // How often the desktop's events are looked at without a sign from its connection.
    static constexpr double kEventCheckInterval = 0.25;

    // Whether a desktop window can be opened: a display named in the environment (DISPLAY,
    // WAYLAND_DISPLAY, or SDL_VIDEODRIVER) on which SDL's video starts.
    static bool hasDisplay();

    explicit DesktopHost(std::shared_ptr<Window> window, DesktopHostOptions options = {});
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the desktop window (pango then measures text for the tree); false when there is no display.
    bool open();
    bool isOpen() const;
    // Opens the window if needed and runs the main run loop until the window is closed.
    void run();
    // Opens the window if needed and starts its frames on the main run loop, which the caller runs.
    bool start();
    // One frame: the desktop events waiting become touches and typing, then the tree is drawn if
    // anything may have changed since the last picture.
    void frame();
    // How many pictures of the tree the window has shown.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Closes the window and lets a running run() return.
    void close();

    double zoom() const;
    InputMapper& input() { return input_; }

private:
    struct Desktop;
    // The desktop's waiting events become touches and typing; answers whether there were any.
    bool handleDesktopEvents();
    // A look at the desktop's events, counted as the host's own work; a frame soon after input.
    void lookAtEvents();
    // A frame run by the host's own timer, counted as its own work.
    void ownFrame();
    // The main loop's idle observer: a frame soon when other work has run since the last one.
    void frameAfterWork();
    void scheduleFrame();
    void draw();
    void drawIntoWindow(const ScreenshotOptions& options);

    std::shared_ptr<Window> window_;
    DesktopHostOptions options_;
    InputMapper input_;
    std::unique_ptr<Desktop> desktop_;
    FrameDemand demand_;
    std::uint64_t ownWork_ = 0; // the host's own callbacks that have ended
    bool pendingInput_ = false; // handled by a look at the events, not drawn yet
    bool runsLoop_ = false;     // inside run()
    std::uint64_t framesDrawn_ = 0;
};

} // namespace ui::render
