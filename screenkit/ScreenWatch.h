#pragma once

#include "screenkit/WatchArgument.h"
#include "screenkit/WatchRelease.h"
#include "service/NamedWatch.h"
#include "store/ContactModel.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class WebServiceProtocol;
struct ServiceRequest;

namespace ui {
class ViewController;
}

// The watch a screen works for: its argument, handed by its opener when the screen is made and kept
// for the screen's life, whatever becomes current meanwhile (another screen, a push or a poll entry
// may rewrite the shared settings that name the current watch while the screen stands, covered or
// not). Through it alone the screen reads the watch's rows, names the watch in its requests (only a
// ScreenWatch issues a screen's NamedWatch), hands the watch to the screens it opens, and follows
// the watch's release: once the account no longer holds it, the screen sends nothing more about it
// and closes itself (WatchRelease).
//
// A member of the screen, made in its constructor as watch_(*this, argument): the constructor is a
// template over the screen's class, so that every class of screen that holds one is known from the
// program's start (holders()), which is how the tests find every screen of the kind. Main thread.
class ScreenWatch : private NamedWatch::Issuer {
public:
    template <typename Screen>
    ScreenWatch(Screen& screen, WatchArgument argument) : ScreenWatch(std::move(argument)) {
        static_cast<void>(screen);
        static_cast<void>(kHolds<Screen>);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // What the screen hands to the screens it opens for the same watch.
    const WatchArgument& argument() const { return argument_; }
    const std::optional<std::string>& bindNumber() const { return argument_.bindNumber; }
    const std::optional<std::string>& deviceId() const { return argument_.deviceId; }
    // The association request the screen answers, if it answers one.
    const std::optional<AssociationRequest>& request() const { return argument_.request; }
    // The watch as a request names it.
    NamedWatch named() const { return issue(argument_.deviceId); }

    // The watch's rows as the store holds them now.
    std::optional<DeviceModel> record() const;
    std::optional<DeviceSetModel> settings() const;
    std::vector<ContactModel> contacts() const;

    // Sends the request, unless the watch has been released.
    void send(const ServiceRequest& request, std::shared_ptr<WebServiceProtocol> delegate,
              std::int64_t tag) const;
    bool isReleased() const { return release_.isReleased(); }

    // From the screen's viewDidLoad, with what stops its timers and refreshes once the watch is
    // released; a watch the store no longer holds is released at once and the screen closes once it
    // has appeared.
    void follow(ui::ViewController& screen, std::function<void()> stop = {});
    // From the screen's viewDidAppear.
    void screenDidAppear(ui::ViewController& screen) { release_.screenDidAppear(screen); }

    // Every class of screen that holds a ScreenWatch, by its constructor, in the order the program
    // came to them.
    static std::vector<std::type_index> holders();

private:
    explicit ScreenWatch(WatchArgument argument);
    static bool registerHolder(std::type_index holder);

    template <typename Screen>
    static inline const bool kHolds = registerHolder(typeid(Screen));

    WatchArgument argument_;
    WatchRelease release_;
};
