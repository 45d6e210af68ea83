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

// A phone-sized desktop window (SDL2) that shows a ui::Window and takes its input: the main run
// loop runs as usual while a repeating timer of the real clock polls the desktop's events about 60
// times a second, hands them to an InputMapper and draws the tree when it may have changed (see
// FrameDemand), straight into the window's own framebuffer where it has one (X11), else through a
// renderer. Closing the window ends run().
class DesktopHost {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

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
    void frame() { frame(0); }
    // How many pictures of the tree the window has shown.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Closes the window and lets a running run() return.
    void close();

    double zoom() const;
    InputMapper& input() { return input_; }

private:
    struct Desktop;
    // ownWork: the main-loop work that runs this frame itself (its timer's firing).
    void frame(std::uint64_t ownWork);
    void draw();
    void drawIntoWindow(const ScreenshotOptions& options);

    std::shared_ptr<Window> window_;
    DesktopHostOptions options_;
    InputMapper input_;
    std::unique_ptr<Desktop> desktop_;
    FrameDemand demand_;
    std::uint64_t framesDrawn_ = 0;
};

} // namespace ui::render
