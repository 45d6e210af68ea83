/*
 * Drives the headless runs on the application's window. run() builds a tour plan from the account,
 * the password and whether a camera is available, then walks the stops built from that plan.
 * captureFirstScreen() first runs the main loop's pending work so that the screen is drawn before
 * its PNG is written.
 */
#include "app/HeadlessWalk.h"

#include "app/tour/Tour.h"
#include "app/tour/TourStops.h"
#include "platform/core/RunLoop.h"
#include "platform/media/CaptureDevice.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "shell/AppDelegate.h"

#include <iostream>

HeadlessWalk::HeadlessWalk(std::shared_ptr<AppDelegate> app, std::filesystem::path folder)
    : app_(std::move(app)), folder_(std::move(folder)) {}

bool HeadlessWalk::captureFirstScreen() {
    // Lets the start's posted work run, so the picture shows what the start put on screen.
    core::RunLoop::main().runPending();
    const std::filesystem::path file = folder_ / "01-first-screen.png";
    const bool written = ui::render::Screenshot::writePNG(*app_->window(), file);
    std::cout << (written ? "  wrote " : "  could not write ") << file.string() << std::endl;
    return written;
}

bool HeadlessWalk::run(const std::string& account, const std::string& password) {
    const TourPlan plan{account, password, media::CaptureDevice::isCameraAvailable()};
    return Tour(app_, folder_, std::cout).walk(tourStops(plan));
}
