#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class NavigationController;
class PanGestureRecognizer;

// Optional operations; each does nothing by default.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(NavigationController&, ViewController&, bool) {}
    virtual void navigationControllerDidShowViewController(NavigationController&, ViewController&, bool) {}
};

// A stack of screens under a navigation bar. The stack changes at once; the screen leaving gets
// will-disappear and the one coming will-appear, and after the transition (0.35 s when animated)
// did-disappear, did-appear and the delegate's did-show. The top screen's view fills the area
// below the bar, or the whole view when the bar is hidden or translucent and the screen extends
// under it.
class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> make(const Ptr& rootViewController);

    NavigationController();

    const std::vector<Ptr>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<Ptr> controllers, bool animated);
    void pushViewController(const Ptr& controller, bool animated);
    // Answers the screen popped; none when only the root is left.
    Ptr popViewController(bool animated);
    // Pops the controller only while it is the top screen (a late reply never pops the screen above
    // it); answers whether it did.
    bool popViewControllerIfTop(const ViewController& controller, bool animated);
    // Answers the screens popped, bottom first; none when the controller is not in the stack.
    std::vector<Ptr> popToViewController(const ViewController* controller, bool animated);
    std::vector<Ptr> popToRootViewController(bool animated);
    // Pops to the first (bottom-most) screen of type T in the stack; answers whether it holds one.
    template <class T>
    bool popToFirst(bool animated) {
        const std::vector<Ptr> stack = stack_;
        for (const Ptr& controller : stack) {
            if (dynamic_cast<T*>(controller.get())) {
                popToViewController(controller.get(), animated);
                return true;
            }
        }
        return false;
    }
    Ptr topViewController() const;
    // The top screen, or what it presents modally.
    Ptr visibleViewController() const;

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The swipe from the left edge that pops; screens may switch it off.
    GestureRecognizer& interactivePopGestureRecognizer();

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void loadView() override;

protected:
    std::vector<Ptr> childrenForAppearance() const override;

private:
    void changeStack(std::vector<Ptr> stack, bool animated);
    void install(ViewController& controller);
    void layoutContent(ViewController& controller);
    void refreshBar();
    void handleEdgePan(GestureRecognizer& recognizer);

    std::vector<Ptr> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<PanGestureRecognizer> popGesture_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

} // namespace ui
