/*
 * Tests the desktop host on SDL's dummy video driver by pushing SDL mouse, text, key and quit
 * events into SDL's queue and letting `frame()`, `start()` plus the harness clock, or `run()`
 * consume them. Clicks arrive in window pixels and reach the window's views in points, divided by
 * the host's zoom. Each test opens the host over the fixture's window, drives it, and then checks
 * taps, the first responder, framebuffer pixels or the count of drawn frames. Events must be
 * pushed before the call that drains them.
 */
#include "RenderFixture.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DesktopHost.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

// The host on SDL's dummy video driver: a real SDL window without a display, fed with pushed events.

namespace ui::render::testing {
namespace {

// Builds a left-button event at window pixel (x, y), pressed for a button-down type and released
// otherwise.
void pushMouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer, so the last byte stays zero from the
    // value-initialised event and the text is always terminated.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void pushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

class DesktopHostTest : public RenderFixture {
protected:
    // Set before the host opens so that SDL picks the display-less driver; the 1 overwrites any
    // value already set.
    DesktopHostTest() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }
    // Removed again so the driver choice does not outlast the test.
    ~DesktopHostTest() override { ::unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(DesktopHostTest, ClicksAtTheWindowsZoomBecomeTapsAndKeysBecomeTyping) {
    auto button = add(std::make_shared<Button>(Rect{40, 100, 120, 44}));
    int taps = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
    auto field = add(std::make_shared<TextField>(Rect{20, 200, 280, 40}));
    DesktopHost host(harness_.window(), {"test", 2.0});
    ASSERT_TRUE(host.open());
    EXPECT_EQ(host.zoom(), 2.0);
    // At zoom 2 this lands inside the button at (40..160, 100..144).
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 240); // (100, 120) in points
    pushMouseButton(SDL_MOUSEBUTTONUP, 200, 240);
    host.frame();
    EXPECT_EQ(taps, 1);
    // Pixel (100, 440) is (50, 220) in points, inside the field at (20..220, 200..240), so this
    // click gives it the keyboard before the text arrives.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 440);
    pushMouseButton(SDL_MOUSEBUTTONUP, 100, 440);
    pushText("hi 你");
    pushKey(SDLK_BACKSPACE);
    // The backspace removes the whole multi-byte character, leaving "hi ".
    host.frame();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "hi ");
    pushKey(SDLK_ESCAPE);
    host.frame();
    EXPECT_FALSE(field->isFirstResponder());
    host.close();
    EXPECT_FALSE(host.isOpen());
}

// The desktop window the host opened, found by its title.
SDL_Window* windowTitled(const char* title) {
    // Tries window IDs 1 to 999 and returns the first window whose title matches; unknown IDs give
    // null and are skipped.
    for (Uint32 id = 1; id < 1000; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && std::strcmp(SDL_GetWindowTitle(window), title) == 0)
            return window;
    }
    return nullptr;
}

// A frame goes straight into the window's own framebuffer, at the window's zoom: no renderer, no
// texture and no second copy of the frame's pixels.
TEST_F(DesktopHostTest, FramesAreDrawnIntoTheWindowsOwnFramebuffer) {
    add(std::make_shared<View>(Rect{100, 200, 40, 40}))->setBackgroundColor(Color{1, 0, 0, 1});
    DesktopHost host(harness_.window(), {"framebuffer", 2.0});
    ASSERT_TRUE(host.open());
    host.frame();
    SDL_Window* window = windowTitled("framebuffer");
    ASSERT_NE(window, nullptr);
    // SDL returns no renderer for a window that has none, so the host has not created one.
    EXPECT_EQ(SDL_GetRenderer(window), nullptr);
    const SDL_Surface* framebuffer = SDL_GetWindowSurface(window);
    ASSERT_NE(framebuffer, nullptr);
    ASSERT_EQ(framebuffer->format->BytesPerPixel, 4);
    auto rgb = [&](int x, int y) {
        Uint32 pixel = 0;
        // Reads the 32-bit pixel at row y and column x through memcpy; the mask drops the top
        // byte, and the expectations read what is left as 0xRRGGBB.
        std::memcpy(&pixel, static_cast<const char*>(framebuffer->pixels) + y * framebuffer->pitch + 4 * x,
                    4);
        return pixel & 0xffffff;
    };
    // The red view covers points (100..140, 200..240), which is pixels (200..280, 400..480) at
    // zoom 2.
    EXPECT_EQ(rgb(240, 440), 0xff0000u) << "(120, 220) in points, inside the red view";
    EXPECT_EQ(rgb(190, 390), 0xffffffu) << "(95, 195) in points, the white window beside it";
    host.close();
}

// An idle screen is drawn once; work of the main loop, input and a running animation draw it again,
// and once the animation has ended the screen is left as it is.
TEST_F(DesktopHostTest, TheWindowIsDrawnOnlyWhenSomethingMayHaveChanged) {
    auto label = add(std::make_shared<Label>(Rect{20, 100, 280, 30}));
    label->setText("idle");
    DesktopHost host(harness_.window(), {"demand", 1.0});
    // Opens the host and hands its frames to the main loop, so the harness clock decides when
    // frames are drawn.
    ASSERT_TRUE(host.start());
    harness_.advance(1);
    EXPECT_EQ(host.framesDrawn(), 1u) << "the first picture, then nothing for a second of frames";

    core::RunLoop::main().post([&] { label->setText("changed"); });
    harness_.advance(1);
    EXPECT_EQ(host.framesDrawn(), 2u) << "the task that changed the label";

    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushMouseButton(SDL_MOUSEBUTTONUP, 10, 10);
    harness_.advance(1);
    EXPECT_EQ(host.framesDrawn(), 3u) << "the desktop's input";

    BasicAnimation fade;
    fade.keyPath = "opacity";
    fade.fromValue = 0;
    fade.toValue = 1;
    fade.duration = 0.5;
    core::RunLoop::main().post([&] { label->layer().addAnimation(fade, "fade"); });
    harness_.advance(1);
    // Leaves out the three frames counted before the fade.
    const std::uint64_t animated = host.framesDrawn() - 3;
    // A 0.5-second fade at 60 frames a second gives about 30 frames; the range allows for the
    // frames at its start and end.
    EXPECT_GE(animated, 28u) << "about 30 frames while the half-second fade runs";
    EXPECT_LE(animated, 33u) << "and none once it has ended";
    harness_.advance(1);
    EXPECT_EQ(host.framesDrawn() - 3, animated);
    host.close();
}

TEST_F(DesktopHostTest, RunEndsWhenTheWindowIsClosed) {
    DesktopHost host(harness_.window(), {"test", 1.0});
    ASSERT_TRUE(host.open());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is already queued, so run handles it and returns with the host closed.
    host.run();
    EXPECT_FALSE(host.isOpen());
    host.frame(); // a closed host does nothing
}

TEST(DesktopHostWithoutDisplay, NoDisplayMeansHeadless) {
    // With none of these set, the host finds no display to open a window on.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        ::unsetenv(name);
    }
    EXPECT_FALSE(DesktopHost::hasDisplay());
    DesktopHost host(std::make_shared<Window>(Rect{0, 0, 320, 568}));
    EXPECT_FALSE(host.open());
    host.run(); // returns at once
    EXPECT_FALSE(host.isOpen());
}

} // namespace
} // namespace ui::render::testing
