#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

class AppDelegate;

namespace ui::render {
class DesktopHost;
}

// The application as a person leaves it: signed in through its sign-in screen as the account, then
// on its home screen, polling (and drawn, in a window), for the time given. Then it says so on the
// output with the pictures the window drew meanwhile, and runs on until it is ended or its window is
// closed, so that what it keeps can be read from outside the process (app/bench).
class HomeStay {
public:
    // The host, when there is one, has started its frames on the main run loop.
    HomeStay(std::shared_ptr<AppDelegate> app, const ui::render::DesktopHost* host);
    // False, with the reason written, when the home screen is not reached or is left in that time.
    bool stay(const std::string& account, const std::string& password, std::chrono::seconds atHome,
              std::ostream& out);

private:
    std::shared_ptr<AppDelegate> app_;
    const ui::render::DesktopHost* host_;
};
