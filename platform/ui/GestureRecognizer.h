#pragma once

#include "platform/ui/Action.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

// Optional operations; each has a neutral default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) {
        return false;
    }
};

// Watches the touches of its view (and the view's subviews) and reports a gesture to its actions.
// A discrete gesture (tap) goes Possible -> Ended; a continuous one Began, Changed..., Ended or
// Cancelled. When it begins (or ends, for a discrete one) with cancelsTouchesInView, the views get
// touchesCancelled for its touches instead of their end.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer() = default;

    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    View* view() const { return view_; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    // The method takes no argument or the recogniser (of its own class).
    template <typename Target, typename Method>
    void addTarget(const std::shared_ptr<Target>& target, Method method) {
        addAction(weakAction<GestureRecognizer, GestureRecognizer>(target, method));
    }

    // The centroid of the touches, in the view's coordinates (null: the window's).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    bool isTracking() const { return !touches_.empty(); }
    const Touches& touches() const { return touches_; }

    // For the window that dispatches touches.
    void touchesBegan(const Touches& touches);
    void touchesMoved(const Touches& touches);
    void touchesEnded(const Touches& touches);
    void touchesCancelled(const Touches& touches);
    // Back to Possible once every touch of a sequence is over.
    void reset();
    // Stops a recogniser that another one has beaten.
    void fail();
    bool hasRecognized() const {
        return state_ == State::Began || state_ == State::Changed || state_ == State::Ended;
    }
    void setView(View* view) { view_ = view; }

protected:
    virtual void began(const Touches&) {}
    virtual void moved(const Touches&) {}
    virtual void ended(const Touches&) {}
    virtual void cancelled(const Touches&);
    virtual void didReset() {}
    // Moves to the state and tells the actions (except for Failed and Possible).
    void setState(State state);
    bool mayBegin();

private:
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    View* view_ = nullptr;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<Action> actions_;
    Touches touches_;
};

} // namespace ui
