/*
 * Opens SDL2 at run time by its run-time name and fills the SdlLibrary function pointers by symbol
 * name, once per process.
 */
#include "platform/ui/render/SdlLibrary.h"

#include <dlfcn.h>

namespace ui::render {

namespace {

// SDL2's run-time name, the one the linker would have recorded.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

const SdlLibrary* open() {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return nullptr;
    }
    static SdlLibrary library;
    bool complete = true;
#define QUORVANE_SDL_RESOLVE(name)                                                                           \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name));                    \
    complete = complete && library.name != nullptr;
    QUORVANE_SDL_FUNCTIONS(QUORVANE_SDL_RESOLVE)
#undef QUORVANE_SDL_RESOLVE
    return complete ? &library : nullptr;
}

} // namespace

const SdlLibrary* SdlLibrary::load() {
    // A function-local static, so open() runs only once, even with several threads, and a failure
    // is kept rather than retried.
    static const SdlLibrary* const library = open();
    return library;
}

} // namespace ui::render
