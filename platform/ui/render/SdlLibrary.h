#pragma once

#include "platform/core/DynamicLibrary.h"

#include <SDL.h>

namespace ui::render {

// SDL2, opened at run time the first time it is asked for instead of linked, so that a start without
// a display (the headless walk, the tests) never maps it and the forty-odd libraries it needs (X11,
// Wayland, the sound servers and their codecs). Holds the functions the desktop host, the desktop
// sound player and the chat's microphone and speaker call, with SDL's own types. Loaded once,
// never unloaded; any thread.
struct SdlLibrary {
#define QUORVANE_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_, InitSubSystem)                                                                                   \
    X(SDL_, QuitSubSystem)                                                                                   \
    X(SDL_, SetHint)                                                                                         \
    X(SDL_, GetNumVideoDisplays)                                                                             \
    X(SDL_, GetDisplayUsableBounds)                                                                          \
    X(SDL_, CreateWindow)                                                                                    \
    X(SDL_, DestroyWindow)                                                                                   \
    X(SDL_, GetWindowSize)                                                                                   \
    X(SDL_, GetWindowSurface)                                                                                \
    X(SDL_, UpdateWindowSurface)                                                                             \
    X(SDL_, LockSurface)                                                                                     \
    X(SDL_, UnlockSurface)                                                                                   \
    X(SDL_, CreateRenderer)                                                                                  \
    X(SDL_, DestroyRenderer)                                                                                 \
    X(SDL_, GetRendererOutputSize)                                                                           \
    X(SDL_, CreateTexture)                                                                                   \
    X(SDL_, DestroyTexture)                                                                                  \
    X(SDL_, UpdateTexture)                                                                                   \
    X(SDL_, RenderClear)                                                                                     \
    X(SDL_, RenderCopy)                                                                                      \
    X(SDL_, RenderPresent)                                                                                   \
    X(SDL_, StartTextInput)                                                                                  \
    X(SDL_, PollEvent)                                                                                       \
    X(SDL_, GetModState)                                                                                     \
    X(SDL_, GetMouseState)                                                                                   \
    X(SDL_, OpenAudioDevice)                                                                                 \
    X(SDL_, CloseAudioDevice)                                                                                \
    X(SDL_, PauseAudioDevice)                                                                                \
    X(SDL_, QueueAudio)                                                                                      \
    X(SDL_, DequeueAudio)                                                                                    \
    X(SDL_, ClearQueuedAudio)                                                                                \
    X(SDL_, GetQueuedAudioSize)
    QUORVANE_SDL_FUNCTIONS(QUORVANE_LIBRARY_FUNCTION)

    // load(): the library with every function, or null when SDL2 cannot be opened or lacks one of them.
    QUORVANE_LIBRARY_LOADER(SdlLibrary, "libSDL2-2.0.so.0", QUORVANE_SDL_FUNCTIONS)
};

} // namespace ui::render
