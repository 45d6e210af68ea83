#pragma once

#include "platform/ui/Action.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    // The finger of a touch that began on the control moves out of it, or back in (with the slop
    // of a lift-off).
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000fffu,
    ControlEventAllEditingEvents = 0x000f0000u,
    ControlEventAllEvents = 0xffffffffu,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

// A view that reports user actions to targets by events (target-action). A touch that lifts inside
// the control sends TouchUpInside; a disabled control takes touches but sends nothing.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;

    using View::View;

    void addAction(unsigned events, Action action);
    // The method takes no argument or the sender (of its own class); the target is not retained.
    template <typename Target, typename Method>
    void addTarget(const std::shared_ptr<Target>& target, Method method, unsigned events) {
        addAction(events, weakAction<Control, Control>(target, method));
    }
    void removeActions(unsigned events = ControlEventAllEvents);
    bool hasActions(unsigned events) const;
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    unsigned state() const;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    virtual void stateDidChange() {}
    // What a completed tap does beyond sending TouchUpInside (a switch toggles, a field takes focus).
    virtual void didTapInside() {}

private:
    bool touchIsInside(const Touch& touch) const;

    struct Entry {
        unsigned events;
        Action action;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};

} // namespace ui
