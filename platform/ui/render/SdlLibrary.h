#pragma once

#include <SDL.h>

namespace ui::render {

// SDL2, opened at run time the first time it is asked for instead of linked, so that a start without
// a display (the headless walk, the tests) never maps it and the forty-odd libraries it needs (X11,
// Wayland, the sound servers and their codecs). Holds the functions the desktop host, the desktop
// sound player and the chat's microphone and speaker call, with SDL's own types. Loaded once,
// never unloaded; any thread.
struct SdlLibrary {
#define QUORVANE_SDL_FUNCTIONS(X)                                                                            \
    X(InitSubSystem)                                                                                         \
    X(QuitSubSystem)                                                                                         \
    X(SetHint)                                                                                               \
    X(GetNumVideoDisplays)                                                                                   \
    X(GetDisplayUsableBounds)                                                                                \
    X(CreateWindow)                                                                                          \
    X(DestroyWindow)                                                                                         \
    X(GetWindowSize)                                                                                         \
    X(CreateRenderer)                                                                                        \
    X(DestroyRenderer)                                                                                       \
    X(GetRendererOutputSize)                                                                                 \
    X(CreateTexture)                                                                                         \
    X(DestroyTexture)                                                                                        \
    X(UpdateTexture)                                                                                         \
    X(RenderClear)                                                                                           \
    X(RenderCopy)                                                                                            \
    X(RenderPresent)                                                                                         \
    X(StartTextInput)                                                                                        \
    X(PollEvent)                                                                                             \
    X(GetModState)                                                                                           \
    X(GetMouseState)                                                                                         \
    X(OpenAudioDevice)                                                                                       \
    X(CloseAudioDevice)                                                                                      \
    X(PauseAudioDevice)                                                                                      \
    X(QueueAudio)                                                                                            \
    X(DequeueAudio)                                                                                          \
    X(ClearQueuedAudio)                                                                                      \
    X(GetQueuedAudioSize)
#define QUORVANE_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    QUORVANE_SDL_FUNCTIONS(QUORVANE_SDL_MEMBER)
#undef QUORVANE_SDL_MEMBER

    // The library with every function, or null when SDL2 cannot be opened or lacks one of them.
    static const SdlLibrary* load();
};

} // namespace ui::render
