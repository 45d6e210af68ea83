/*
 * Keeps a list of actions, each tagged with a bitmask of events, and runs the matching ones when
 * events are sent. The touch overrides follow one touch from its start to its end: they track it,
 * set the highlight, and send TouchDown, then DragEnter or DragExit, then TouchUpInside,
 * TouchUpOutside or TouchCancel. Each change to the enabled, selected or highlighted flag calls
 * stateDidChange, and state() packs the three flags into one bitmask. A disabled control never
 * starts tracking.
 */
#include "platform/ui/Control.h"

namespace ui {

namespace {
// A lift-off this far outside the control still counts as inside, as a finger is imprecise.
constexpr double kTouchSlop = 70;
} // namespace

void Control::addAction(unsigned events, Action action) {
    actions_.push_back({events, std::move(action)});
}

void Control::removeActions(unsigned events) {
    // Only the given bits are cleared from each entry, and an entry is dropped once it has none
    // left. For example, an entry for TouchDown|TouchUpInside keeps answering TouchUpInside after
    // removeActions(TouchDown).
    std::erase_if(actions_, [&](Entry& entry) {
        entry.events &= ~events;
        return entry.events == 0;
    });
}

bool Control::hasActions(unsigned events) const {
    for (const Entry& entry : actions_) {
        if (entry.events & events) {
            return true;
        }
    }
    return false;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Holds the control alive in case an action drops the last reference to it.
    const auto keep = shared_from_this();
    // The loop runs over a copy, so actions that add or remove actions do not disturb it; an
    // action added during a send does not run until the next send.
    const std::vector<Entry> entries = actions_;
    for (const Entry& entry : entries) {
        // An entry matches if any of its bits overlap, and it runs once even when several of them
        // do.
        if (entry.events & events) {
            entry.action(*this);
        }
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        stateDidChange();
    }
}

void Control::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        stateDidChange();
    }
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        stateDidChange();
    }
}

unsigned Control::state() const {
    // Normal is 0, so a control with no flags set reports 0; a highlighted, selected control
    // reports 1|4 = 5.
    unsigned state = ControlStateNormal;
    if (highlighted_) {
        state |= ControlStateHighlighted;
    }
    if (!enabled_) {
        state |= ControlStateDisabled;
    }
    if (selected_) {
        state |= ControlStateSelected;
    }
    return state;
}

bool Control::touchIsInside(const Touch& touch) const {
    // The bounds grow by the slop on every side, so a 44x44 control at the origin counts a point
    // from -70 to 114 on each axis as inside.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touches&) {
    if (!enabled_) {
        return;
    }
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const Touches& touches) {
    // The guard keeps front() from being called on an empty list.
    if (!tracking_ || touches.empty()) {
        return;
    }
    const bool inside = touchIsInside(*touches.front());
    setHighlighted(inside);
    // Drag events go out only when the finger crosses the edge, not on every move.
    if (inside != touchInside_) {
        touchInside_ = inside;
        sendActionsForControlEvents(inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit);
    }
}

void Control::touchesEnded(const Touches& touches) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    // Tracking and highlight are cleared first, so a control disabled during a touch loses its
    // highlight but sends no up event.
    if (!enabled_) {
        return;
    }
    if (!touches.empty() && touchIsInside(*touches.front())) {
        // Holds the control alive while didTapInside and the actions run, since either may release
        // it.
        const auto keep = shared_from_this();
        didTapInside();
        sendActionsForControlEvents(ControlEventTouchUpInside);
    } else {
        sendActionsForControlEvents(ControlEventTouchUpOutside);
    }
}

void Control::touchesCancelled(const Touches&) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    // TouchCancel is sent even if the control was disabled during the touch.
    sendActionsForControlEvents(ControlEventTouchCancel);
}

} // namespace ui
