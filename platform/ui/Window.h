#pragma once

#include "platform/ui/View.h"

#include <map>

namespace ui {

class ViewController;

// The root of a view tree on the screen. It holds the root controller's view, lays out what needs
// layout on the next turn of the main loop, and dispatches touches: to the gesture recognisers of
// the touched view and its ancestors first, then along the responder chain.
class Window : public View {
public:
    explicit Window(const Rect& frame);
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // The root's view fills the window; a visible window makes the new root appear.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isShown() const { return shown_; }

    // Touches in window coordinates; a finger is told apart by its number.
    void beginTouch(int finger, Point location);
    void moveTouch(int finger, Point location);
    void endTouch(int finger, Point location);
    void cancelTouch(int finger);
    bool hasActiveTouches() const { return !active_.empty(); }

    // Lays out what needs it on the next turn of the main loop (once, however often it is asked).
    void scheduleLayout();

private:
    struct ActiveTouch {
        std::shared_ptr<Touch> touch;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
    };

    std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(const std::shared_ptr<View>& hit,
                                                                   const Touch& touch);
    // Fails the recognisers that one which has recognised excludes, and cancels the views' touches
    // when it asks for that. Answers whether the view must not see this touch any more.
    bool arbitrate(ActiveTouch& active);
    void finishSequenceIfDone();

    std::shared_ptr<ViewController> root_;
    bool shown_ = false;
    bool layoutScheduled_ = false;
    std::map<int, ActiveTouch> active_;
    std::vector<std::shared_ptr<GestureRecognizer>> sequenceRecognizers_;
    Point lastTapLocation_;
    double lastTapTime_ = -1;
    int lastTapCount_ = 0;
};

} // namespace ui
