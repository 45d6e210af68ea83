/*
 * Shows a Window in a desktop window through an SDL library loaded at run time, passing mouse,
 * wheel, text and key events to the input mapper and drawing frames with cairo. open creates the
 * window and draws either straight into its framebuffer or through a renderer and a texture. start
 * watches the display connection where one exists, otherwise polling it, and installs an idle
 * observer and the first frame. Frames go through one pending timer spaced by kFrameInterval and
 * are drawn only when demand_ asks for one. Event handling can close the host mid-frame, so
 * desktop_ is checked again after it.
 */
#include "platform/ui/render/DesktopHost.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DisplayConnection.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/SdlLibrary.h"
#include "platform/ui/render/TextLayout.h"

#include <cairo.h>
#include <cstdlib>
#include <optional>

namespace ui::render {

namespace {

bool environmentNamesDisplay() {
    // A display is assumed only when one of these variables is set and non-empty; otherwise SDL is
    // never loaded.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

double fittingZoom(const SdlLibrary* sdl, Size points) {
    SDL_Rect usable;
    if (sdl->GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    // Zoom 2 is tried before 1.5. For 375 × 667 points and a usable area of 1920 × 1040, 2 needs
    // 1334 rows and fails, while 1.5 needs 1000.5 and fits.
    for (const double zoom : {2.0, 1.5}) {
        if (points.width * zoom <= usable.w && points.height * zoom <= usable.h) {
            return zoom;
        }
    }
    return 1;
}

// The cairo format that reads the window framebuffer's pixels as they lie; none for a framebuffer
// of another layout.
std::optional<cairo_format_t> cairoFormatOf(const SDL_Surface& surface) {
    switch (surface.format->format) {
    case SDL_PIXELFORMAT_RGB888:
        return CAIRO_FORMAT_RGB24;
    case SDL_PIXELFORMAT_ARGB8888:
        return CAIRO_FORMAT_ARGB32;
    default:
        return std::nullopt;
    }
}

} // namespace

// Desktop holds every SDL and cairo resource of an open host. When open returns early, dropping
// the unique_ptr frees whatever had been made so far, and the video subsystem is quit as well.
struct DesktopHost::Desktop {
    const SdlLibrary* sdl = nullptr;
    SDL_Window* window = nullptr;
    // The frame is drawn into the window's own framebuffer; without one, through the renderer, its
    // texture and a frame of its own.
    bool drawsIntoWindow = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    cairo_surface_t* frame = nullptr;
    double zoom = 1;
    // The looks at the desktop's events; the next frame, when one is due.
    std::shared_ptr<core::Timer> eventCheck;
    std::shared_ptr<core::Timer> nextFrame;
    std::optional<core::RunLoop::WatchId> connectionWatch;
    core::MonoTime lastFrameAt{};
    bool started = false; // its frames and looks at the events are scheduled

    ~Desktop() {
        // The timers and the fd watch are cancelled before anything else is destroyed, so no
        // callback runs against released resources.
        for (const auto& timer : {eventCheck, nextFrame}) {
            if (timer) {
                timer->invalidate();
            }
        }
        if (connectionWatch) {
            core::RunLoop::main().unwatchFd(*connectionWatch);
        }
        if (frame) {
            cairo_surface_destroy(frame);
        }
        if (texture) {
            sdl->DestroyTexture(texture);
        }
        if (renderer) {
            sdl->DestroyRenderer(renderer);
        }
        if (window) {
            sdl->DestroyWindow(window);
        }
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool DesktopHost::hasDisplay() {
    const SdlLibrary* sdl = environmentNamesDisplay() ? SdlLibrary::load() : nullptr;
    if (!sdl || sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // The video subsystem is started only to count displays and quit again at once.
    const bool found = sdl->GetNumVideoDisplays() > 0;
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return found;
}

DesktopHost::DesktopHost(std::shared_ptr<Window> window, DesktopHostOptions options)
    : window_(std::move(window)), options_(std::move(options)), input_(window_) {}

DesktopHost::~DesktopHost() {
    close();
}

bool DesktopHost::isOpen() const {
    return desktop_ != nullptr;
}

double DesktopHost::zoom() const {
    // Before open, this reports the option as given, which may be zero or less, meaning a fitting
    // zoom is chosen on open.
    return desktop_ ? desktop_->zoom : options_.zoom;
}

bool DesktopHost::open() {
    // A second open on an open host does nothing and reports success.
    if (desktop_) {
        return true;
    }
    const SdlLibrary* sdl = window_ && environmentNamesDisplay() ? SdlLibrary::load() : nullptr;
    if (!sdl) {
        return false;
    }
    sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    sdl->SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The frame is drawn on the CPU: the window's own framebuffer (shared memory with the X server)
    // takes it as it is, where a renderer would map a 3D driver (without a graphics card, Mesa's
    // software one and LLVM: 90 MB) and keep two more copies of the frame.
    sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    auto desktop = std::make_unique<Desktop>();
    desktop->sdl = sdl;
    const Size points = window_->bounds().size;
    // A zoom of zero or less picks the largest of 2, 1.5 and 1 that fits the display.
    desktop->zoom = options_.zoom > 0 ? options_.zoom : fittingZoom(sdl, points);
    auto createWindow = [&] {
        return sdl->CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 static_cast<int>(points.width * desktop->zoom),
                                 static_cast<int>(points.height * desktop->zoom), SDL_WINDOW_ALLOW_HIGHDPI);
    };
    desktop->window = createWindow();
    if (!desktop->window) {
        return false;
    }
    if (const SDL_Surface* framebuffer = sdl->GetWindowSurface(desktop->window)) {
        desktop->drawsIntoWindow = cairoFormatOf(*framebuffer).has_value();
        if (!desktop->drawsIntoWindow) { // a window that has had a framebuffer takes no renderer
            sdl->DestroyWindow(desktop->window);
            desktop->window = createWindow();
            if (!desktop->window) {
                return false;
            }
        }
    }
    if (!desktop->drawsIntoWindow) {
        // The default renderer is tried first, then the software one. Texture and frame take the
        // renderer's output size in pixels, which with high-DPI windows may exceed the window
        // size.
        desktop->renderer = sdl->CreateRenderer(desktop->window, -1, 0);
        if (!desktop->renderer) {
            desktop->renderer = sdl->CreateRenderer(desktop->window, -1, SDL_RENDERER_SOFTWARE);
        }
        int pixelWidth = 0;
        int pixelHeight = 0;
        if (!desktop->renderer ||
            sdl->GetRendererOutputSize(desktop->renderer, &pixelWidth, &pixelHeight) != 0) {
            return false;
        }
        // Cairo's ARGB32 is SDL's ARGB8888 on this machine's byte order: the frame goes over as it is.
        desktop->texture = sdl->CreateTexture(desktop->renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, pixelWidth, pixelHeight);
        desktop->frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
        if (!desktop->texture || cairo_surface_status(desktop->frame) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
    }
    // Font measurement and text input are set up only after every resource exists, so a failed
    // open stops before reaching them.
    TextLayout::installAsFontMeasurer();
    sdl->StartTextInput();
    desktop_ = std::move(desktop);
    return true;
}

void DesktopHost::run() {
    if (!start()) {
        return;
    }
    // runsLoop_ lets close stop the loop, so a quit event ends run. The close afterwards frees the
    // host if the loop stopped for another reason.
    runsLoop_ = true;
    core::RunLoop::main().run();
    runsLoop_ = false;
    close();
}

bool DesktopHost::start() {
    if (!open()) {
        return false;
    }
    if (desktop_->started) {
        return true;
    }
    desktop_->started = true;
    core::RunLoop& loop = core::RunLoop::main();
    // Without a connection fd, events are polled at the frame interval. With one, the watch reacts
    // when the fd is readable, and the timer checks at kEventCheckInterval.
    double eventCheck = kFrameInterval;
    if (const auto connection = displayConnectionOf(desktop_->window)) {
        desktop_->connectionWatch =
            loop.watchFd(*connection, core::RunLoop::Readable, [this](unsigned) { lookAtEvents(); });
        eventCheck = kEventCheckInterval;
    }
    desktop_->eventCheck =
        core::Timer::scheduledTimer(eventCheck, true, [this](core::Timer&) { lookAtEvents(); });
    // Whenever the loop goes idle, frameAfterWork asks demand_ whether work other than the host's
    // own happened since the last frame.
    loop.setIdleObserver([this] { frameAfterWork(); });
    scheduleFrame(); // the first picture
    return true;
}

void DesktopHost::ownFrame() {
    frame();
    // ownWork_ counts the host's own turns of the loop so demand_ can tell them apart from the
    // application's work.
    ++ownWork_;
    // While demand_ reports movement, each frame schedules the next.
    if (desktop_ && demand_.isMoving()) {
        scheduleFrame();
    }
}

void DesktopHost::frameAfterWork() {
    if (desktop_ && demand_.workSinceLastFrame(ownWork_)) {
        scheduleFrame();
    }
}

void DesktopHost::scheduleFrame() {
    // Only one frame timer is pending at a time, so further requests before it fires are merged
    // into it.
    if (desktop_->nextFrame) {
        return;
    }
    // The delay is what remains of the frame interval since the last drawn frame. At an interval
    // of 1/60 s with the last frame 0.010 s ago, it waits about 0.0067 s; when overdue, it waits
    // 0.
    const double sinceLast =
        std::chrono::duration<double>(core::monotonicNow() - desktop_->lastFrameAt).count();
    desktop_->nextFrame =
        core::Timer::scheduledTimer(std::max(0.0, kFrameInterval - sinceLast), false, [this](core::Timer&) {
            // The timer is cleared before the frame runs, so ownFrame can schedule the next one.
            desktop_->nextFrame.reset();
            ownFrame();
        });
}

void DesktopHost::frame() {
    if (!desktop_) {
        return;
    }
    // Input seen by lookAtEvents between frames counts through pendingInput_. A quit event can
    // close the host here, hence the second check.
    const bool inputHandled = handleDesktopEvents() || pendingInput_;
    if (!desktop_) {
        return;
    }
    pendingInput_ = false;
    if (demand_.needsFrame(*window_, inputHandled, currentMediaTime(), ownWork_)) {
        draw();
        ++framesDrawn_;
        // lastFrameAt moves only when something is drawn, so a skipped frame does not push back
        // the next one.
        desktop_->lastFrameAt = core::monotonicNow();
    }
    demand_.frameEnded(ownWork_);
}

void DesktopHost::lookAtEvents() {
    if (!desktop_) {
        return;
    }
    // Events between frames are handled now but only mark the next frame as needed; scheduleFrame
    // then brings it forward.
    if (handleDesktopEvents()) {
        pendingInput_ = true;
    }
    ++ownWork_;
    if (desktop_ && pendingInput_) {
        scheduleFrame();
    }
}

bool DesktopHost::handleDesktopEvents() {
    const SdlLibrary* sdl = desktop_->sdl;
    int windowWidth = 1;
    int windowHeight = 1;
    sdl->GetWindowSize(desktop_->window, &windowWidth, &windowHeight);
    const Size points = window_->bounds().size;
    // Window coordinates scale to points by bounds over window size. A window 750 wide showing 375
    // points maps x 300 to 150; max(1, …) keeps a zero size from dividing by zero.
    auto toPoints = [&](int x, int y) {
        return Point{x * points.width / std::max(1, windowWidth),
                     y * points.height / std::max(1, windowHeight)};
    };
    SDL_Event event;
    bool inputHandled = false;
    while (desktop_ && sdl->PollEvent(&event)) {
        inputHandled = true;
        switch (event.type) {
        case SDL_QUIT:
            close();
            // Once close has run, desktop_ is gone, so nothing more is read from it.
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                close();
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Losing focus cancels the pointer, so a press whose release goes to another
                // window does not stay down.
                input_.pointerCancelled();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input_.pointerDown(toPoints(event.button.x, event.button.y),
                                   (sdl->GetModState() & KMOD_CTRL) != 0);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_LMASK) {
                input_.pointerMoved(toPoints(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input_.pointerUp(toPoints(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            sdl->GetMouseState(&x, &y);
            // The horizontal amount is negated and the vertical one kept, and both swap sign when
            // SDL reports flipped direction. The position comes from the current mouse state.
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            input_.wheel(toPoints(x, y), -flip * event.wheel.x, flip * event.wheel.y);
            break;
        }
        case SDL_TEXTINPUT:
            input_.typeText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            input_.composeText(event.edit.text);
            break;
        case SDL_KEYDOWN:
            // Only these three keys are forwarded as keys; typed characters arrive through text
            // input.
            switch (event.key.keysym.sym) {
            case SDLK_BACKSPACE:
                input_.pressKey(InputMapper::Key::Backspace);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                input_.pressKey(InputMapper::Key::Return);
                break;
            case SDLK_ESCAPE:
                input_.pressKey(InputMapper::Key::Escape);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    return inputHandled;
}

void DesktopHost::draw() {
    ScreenshotOptions options;
    options.backdrop = Color::black();
    if (desktop_->drawsIntoWindow) {
        drawIntoWindow(options);
        return;
    }
    const SdlLibrary* sdl = desktop_->sdl;
    // The frame is drawn into the cairo image, copied into the streaming texture unchanged, and
    // stretched over the whole render target.
    Screenshot::drawInto(*window_, desktop_->frame, options);
    sdl->UpdateTexture(desktop_->texture, nullptr, cairo_image_surface_get_data(desktop_->frame),
                       cairo_image_surface_get_stride(desktop_->frame));
    sdl->RenderClear(desktop_->renderer);
    sdl->RenderCopy(desktop_->renderer, desktop_->texture, nullptr, nullptr);
    sdl->RenderPresent(desktop_->renderer);
}

void DesktopHost::drawIntoWindow(const ScreenshotOptions& options) {
    const SdlLibrary* sdl = desktop_->sdl;
    SDL_Surface* framebuffer = sdl->GetWindowSurface(desktop_->window); // made anew after a resize
    if (!framebuffer) {
        return;
    }
    const std::optional<cairo_format_t> format = cairoFormatOf(*framebuffer);
    // The framebuffer is locked only when SDL requires it. The cairo surface wraps the
    // framebuffer's own memory with its pitch and is destroyed before unlocking.
    const bool locks = SDL_MUSTLOCK(framebuffer);
    if (!format || (locks && sdl->LockSurface(framebuffer) != 0)) {
        return;
    }
    cairo_surface_t* pixels =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(framebuffer->pixels), *format,
                                            framebuffer->w, framebuffer->h, framebuffer->pitch);
    Screenshot::drawInto(*window_, pixels, options);
    cairo_surface_destroy(pixels);
    if (locks) {
        sdl->UnlockSurface(framebuffer);
    }
    sdl->UpdateWindowSurface(desktop_->window);
}

void DesktopHost::close() {
    if (!desktop_) {
        return;
    }
    // The pointer is cancelled before teardown. The idle observer is removed only when start
    // installed it.
    input_.pointerCancelled();
    if (desktop_->started) {
        core::RunLoop::main().setIdleObserver({});
    }
    desktop_.reset();
    // The loop is stopped only when run is driving it, so a loop run by someone else keeps going.
    if (runsLoop_) {
        core::RunLoop::main().stop();
    }
}

} // namespace ui::render
