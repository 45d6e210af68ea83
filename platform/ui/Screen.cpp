/*
 * One screen for the whole process, created on first use.
 */
#include "platform/ui/Screen.h"

namespace ui {

Screen& Screen::shared() {
    static Screen screen;
    return screen;
}

} // namespace ui
