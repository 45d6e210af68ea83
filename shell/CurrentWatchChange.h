#pragma once

#include "platform/ui/MainThreadObservers.h"
#include "store/DeviceModel.h"

#include <memory>
#include <optional>

// changeHeadImage, the one notification that tells every view that the current watch changed, or its
// picture, name or numbers. Each poster writes binnumber and the watch's rows before it posts, so a
// view takes the current watch when it shows a change, never a watch kept from an earlier post: the
// home screen as the post reaches it, the left menu half a second later.
// Thread: observing is for the main thread; a post may come from any thread.
class CurrentWatchChange {
public:
    static constexpr const char* kNotification = "changeHeadImage";

    // The first stored watch whose bind number binnumber holds; none when it names no stored watch.
    static std::optional<DeviceModel> currentWatch();

    // Calls (view.*change)(watch) on the main thread for every post, with the current watch as the
    // post reaches it there; a post while binnumber names no stored watch changes nothing.
    template <typename View>
    static void observe(ui::MainThreadObservers& observers, const std::weak_ptr<View>& view,
                        void (View::*change)(const DeviceModel&)) {
        observers.observe<View>(view, kNotification, [change](View& shown, const core::Notification&) {
            if (const std::optional<DeviceModel> watch = currentWatch())
                (shown.*change)(*watch);
        });
    }
};
