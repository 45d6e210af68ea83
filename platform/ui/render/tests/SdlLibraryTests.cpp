// A program of its own that does not link SDL2, as the application does not: SDL is mapped only once
// a display is named, so that a headless start never loads it.
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/DesktopHost.h"
#include "platform/ui/render/SdlLibrary.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

bool sdlIsMapped() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

TEST(SdlLibraryTest, OpenedOnlyWhenADisplayIsNamed) {
    std::optional<std::string> saved[3];
    const char* const variables[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (int i = 0; i < 3; ++i) {
        if (const char* value = std::getenv(variables[i])) {
            saved[i] = value;
        }
        ::unsetenv(variables[i]);
    }
    ASSERT_FALSE(sdlIsMapped());
    EXPECT_FALSE(ui::render::DesktopHost::hasDisplay());
    ui::render::DesktopHost host(std::make_shared<ui::Window>(ui::Screen::shared().bounds()));
    EXPECT_FALSE(host.open());
    EXPECT_FALSE(sdlIsMapped());

    // SDL's dummy driver is a display for SDL: now it is opened, with every function it is asked for.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_TRUE(ui::render::DesktopHost::hasDisplay());
    EXPECT_TRUE(sdlIsMapped());
    const ui::render::SdlLibrary* sdl = ui::render::SdlLibrary::load();
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(ui::render::SdlLibrary::load(), sdl);
    EXPECT_NE(sdl->CreateWindow, nullptr);
    EXPECT_NE(sdl->GetQueuedAudioSize, nullptr);
    ::unsetenv("SDL_VIDEODRIVER");
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            ::setenv(variables[i], saved[i]->c_str(), 1);
        }
    }
}

} // namespace
