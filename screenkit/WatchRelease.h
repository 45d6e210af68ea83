#pragma once

#include "platform/ui/MainThreadObservers.h"
#include "screenkit/CloseOnTop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class WebServiceProtocol;
struct ServiceRequest;

namespace ui {
class ViewController;
}

// A watch the account no longer holds: the service said its binding was removed (a push or a poll
// entry), or accepted its release from this phone. Whoever learns it takes the watch's rows from the
// store and then announces it. A screen that works for a watch follows it: once the watch is
// released the screen asks the service nothing more about it, stops its refreshes and closes itself
// as soon as it is the top screen, since what it shows and would send belongs to no watch of the
// account any more. A screen opened for a watch the store no longer holds (an alert that asked
// about it before it went) is released at once and closes once it has appeared.
//
// A member of the screen; following, the release and the close run on the main thread, an
// announcement may come from any thread.
class WatchRelease {
public:
    static constexpr const char* kNotification = "watchReleased";

    // The object of the post is the watch's DeviceID.
    static void announce(const std::string& deviceId);
    // A mark of the releases announced so far, taken when a request is sent whose reply stores
    // watches: a watch released after the mark must not come back with a reply the service gave
    // before it took the release in.
    static std::uint64_t releasesSoFar();
    static bool releasedSince(std::uint64_t mark, const std::string& deviceId);

    // Where the screen reads the watch it works for (again, for a screen that reads it at each
    // appearance), with what stops its timers and refreshes.
    void follow(ui::ViewController& screen, std::string deviceId, std::function<void()> stop = {});
    // Sends the request, unless the watch is released.
    void send(const ServiceRequest& request, std::shared_ptr<WebServiceProtocol> delegate,
              std::int64_t tag) const;
    bool isReleased() const { return released_; }
    // From the screen's viewDidAppear: a close that waited for the screen to be on top again.
    void screenDidAppear(ui::ViewController& screen);

private:
    void release(ui::ViewController& screen);

    std::string deviceId_;
    std::function<void()> stop_;
    bool observing_ = false;
    bool released_ = false;
    bool closeOnAppear_ = false;
    CloseOnTop closing_;
    ui::MainThreadObservers observers_;
};
