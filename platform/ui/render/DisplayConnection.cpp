/*
 * Finds the file descriptor of the X connection behind an SDL window by calling
 * SDL_GetWindowWMInfo through a loader for the SDL shared library. When X11 support is not
 * compiled in, the library does not load, or the window is not on X11, there is no answer.
 */
#include "platform/ui/render/DisplayConnection.h"

#include "platform/core/DynamicLibrary.h"

#include <SDL_syswm.h>

namespace ui::render {
namespace {

// SDL's one function that names the window's system handles, from the library the host opened.
struct SdlWindowSystem {
#define QUORVANE_SDL_WINDOW_SYSTEM_FUNCTIONS(X) X(SDL_, GetWindowWMInfo)
    QUORVANE_SDL_WINDOW_SYSTEM_FUNCTIONS(QUORVANE_LIBRARY_FUNCTION)
    QUORVANE_LIBRARY_LOADER(SdlWindowSystem, "libSDL2-2.0.so.0", QUORVANE_SDL_WINDOW_SYSTEM_FUNCTIONS)
};

} // namespace

std::optional<int> displayConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SdlWindowSystem* sdl = SdlWindowSystem::load();
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version field set to the compiled SDL version before the call.
    SDL_VERSION(&info.version);
    if (sdl && window && sdl->GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return std::nullopt;
}

} // namespace ui::render
