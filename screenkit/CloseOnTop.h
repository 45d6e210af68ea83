#pragma once

#include <functional>
#include <memory>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// The close of an editor whose save or deletion the service accepted: at once while the editor is
// the top screen of its navigation stack, else once the parent is back on it, so that an accepted
// change never leaves its editor open to be sent again. The editor calls screenDidAppear from its
// viewDidAppear; a kept close runs on the main loop's next turn, after the transition has ended.
// An editor that has left its stack meanwhile closes nothing. It is a member of the editor it closes.
// Main thread only.
class CloseOnTop {
public:
    using Close = std::function<void(ui::NavigationController&)>;

    void close(ui::ViewController& screen, Close action);
    // The close that pops the editor itself, back to the screen beneath it.
    void pop(ui::ViewController& screen);
    void screenDidAppear(ui::ViewController& screen);
    // A close waits for the editor to be on top again.
    bool isPending() const { return static_cast<bool>(pending_); }

private:
    Close pending_;
};
