#pragma once

#include <nlohmann/json_fwd.hpp>

class CloseOnTop;
namespace ui {
class ViewController;
}

// What the two binding screens do once the account's watch list came back after a binding: store
// it in place of the stored one (the friends list is kept), choose the current watch, and leave for
// the root container as the integer setting resignType says. Main thread only.
class BindingCompletion {
public:
    enum class CurrentWatch {
        FirstListed,       // the first listed watch becomes current
        FirstListedIfNone, // only when binnumber is missing, empty or not among the listed watches
    };

    // Empties the watch tables, sets binnumber by the rule, stores every "deviceList" entry. A list
    // without entries changes nothing.
    static void storeWatchList(const nlohmann::json& reply, CurrentWatch rule);
    // resignType 0: pops the screen's stack back to the root container in it (nothing when there is
    // none); 1: pushes a new root container, built as at sign-in; any other value: nothing. The
    // screen leaves through its close, so a screen pushed over it meanwhile stays until the parent
    // is back on it; resignType is read now. A container is built only to be pushed, so no home
    // screen polls unseen.
    static void leaveForRootContainer(ui::ViewController& screen, CloseOnTop& closing);
    // The same by the resignType given (the one the screen's own step left).
    static void leaveForRootContainer(ui::ViewController& screen, CloseOnTop& closing, long long resignType);
};
