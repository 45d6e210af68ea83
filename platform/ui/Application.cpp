/*
 * Keeps one application for the whole process; reset() drops the key-window link and zeroes the
 * badge.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Window.h"

namespace ui {

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::reset() {
    keyWindow_.reset();
    badge_ = 0;
}

} // namespace ui
