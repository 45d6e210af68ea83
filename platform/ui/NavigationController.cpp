/*
 * Manages a stack of child view controllers whose top one fills the root view, either under the
 * navigation bar or below it. Every push, pop and replacement goes through changeStack, which
 * compares the old and new stacks, adds and removes children, installs the new top and refreshes
 * the bar from each controller's navigation item. Once the view is loaded and the top changes,
 * changeStack also runs a Transition whose completion removes the old top's view, ends the
 * appearance calls, finishes the parent moves and tells the delegate. The view and bar are built
 * lazily in loadView, which also wires the back button and a left-edge pan to popViewController.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transition.h"

#include <algorithm>

namespace ui {

namespace {

// Begins only for a drag that starts at the left edge of the window.
class EdgePanGestureRecognizer : public PanGestureRecognizer {
protected:
    void began(const Touches& touches) override {
        PanGestureRecognizer::began(touches);
        // The base class handles the touch first; only a single touch that starts more than 20
        // points from the window's left edge is failed here.
        if (numberOfTouches() == 1 && locationInView(nullptr).x > kEdgeWidth) {
            fail();
        }
    }

private:
    static constexpr double kEdgeWidth = 20;
};

bool contains(const std::vector<ViewController::Ptr>& list, const ViewController::Ptr& controller) {
    return std::find(list.begin(), list.end(), controller) != list.end();
}

} // namespace

std::shared_ptr<NavigationController> NavigationController::make(const Ptr& rootViewController) {
    auto navigation = std::make_shared<NavigationController>();
    if (rootViewController) {
        navigation->setViewControllers({rootViewController}, false);
    }
    return navigation;
}

NavigationController::NavigationController() : popGesture_(std::make_shared<EdgePanGestureRecognizer>()) {}

NavigationController::Ptr NavigationController::topViewController() const {
    return viewControllers().empty() ? nullptr : viewControllers().back();
}

// When something is presented, the answer follows the presented chain to its end: if the top
// presents A and A presents B, the answer is B.
NavigationController::Ptr NavigationController::visibleViewController() const {
    Ptr top = topViewController();
    if (Ptr presented = presentedViewController()) {
        while (Ptr further = presented->presentedViewController()) {
            presented = further;
        }
        return presented;
    }
    return top;
}

std::vector<NavigationController::Ptr> NavigationController::childrenForAppearance() const {
    if (Ptr top = topViewController()) {
        return {top};
    }
    return {};
}

NavigationBar& NavigationController::navigationBar() {
    // Calling view() loads the view if needed, which creates bar_ before it is dereferenced.
    view();
    return *bar_;
}

GestureRecognizer& NavigationController::interactivePopGestureRecognizer() {
    return *popGesture_;
}

void NavigationController::loadView() {
    auto root = std::make_shared<View>(Screen::shared().bounds());
    root->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->setBackgroundColor(Color::white());
    bar_ = std::make_shared<NavigationBar>();
    bar_->setFrame({0, NavigationBar::kStatusBarHeight, root->bounds().width(), NavigationBar::kHeight});
    // The bar and pan callbacks hold a weak pointer and do nothing once the controller is gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    bar_->setOnBack([weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) {
            self->popViewController(true);
        }
    });
    root->addSubview(bar_);
    popGesture_->addAction([weak](GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) {
            self->handleEdgePan(recognizer);
        }
    });
    root->addGestureRecognizer(popGesture_);
    setView(root);
    // Controllers set before the view loaded are installed here, since changeStack does not
    // install views until then.
    if (Ptr top = topViewController()) {
        install(*top);
    }
    refreshBar();
}

void NavigationController::handleEdgePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    // Pops only when a pan ends with more than one controller and a rightward drag of over a third
    // of the width: on a 320-wide view, more than about 106.7 points.
    if (pan.state() == GestureRecognizer::State::Ended && viewControllers().size() > 1 &&
        pan.translationInView(nullptr).x > view()->bounds().width() / 3) {
        popViewController(true);
    }
}

void NavigationController::layoutContent(ViewController& controller) {
    const Rect area = view()->bounds();
    // Content sits under the bar when the bar is hidden, or when the bar is translucent and the
    // controller extends its top edge; otherwise it starts at the bar's bottom, 64 with the
    // default frame.
    const bool underBar =
        barHidden_ || (bar_->isTranslucent() && (controller.edgesForExtendedLayout() & RectEdgeTop));
    const double top = underBar ? 0 : bar_->frame().maxY();
    controller.view()->setFrame({0, top, area.width(), area.height() - top});
    controller.view()->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

void NavigationController::install(ViewController& controller) {
    layoutContent(controller);
    view()->insertSubviewBelow(controller.view(), bar_.get());
}

void NavigationController::refreshBar() {
    if (!bar_) {
        return;
    }
    std::vector<NavigationItem*> items;
    for (const Ptr& controller : viewControllers()) {
        items.push_back(&controller->navigationItem());
    }
    std::weak_ptr<NavigationBar> bar = bar_;
    if (!items.empty()) {
        // Only the top item is hooked to refresh the bar on changes; the weak pointer leaves the
        // bar free to be destroyed.
        items.back()->setOnChange([bar] {
            if (auto shown = bar.lock()) {
                shown->refresh();
            }
        });
    }
    bar_->setItems(std::move(items));
}

void NavigationController::setViewControllers(std::vector<Ptr> controllers, bool animated) {
    std::erase(controllers, nullptr);
    changeStack(std::move(controllers), animated);
}

void NavigationController::pushViewController(const Ptr& controller, bool animated) {
    // Refused: null, a controller already in the stack, or one that has another parent.
    if (!controller || contains(viewControllers(), controller) || controller->parentViewController()) {
        return;
    }
    std::vector<Ptr> stack = viewControllers();
    stack.push_back(controller);
    changeStack(std::move(stack), animated);
}

bool NavigationController::popViewControllerIfTop(const ViewController& controller, bool animated) {
    return topViewController().get() == &controller && popViewController(animated) != nullptr;
}

NavigationController::Ptr NavigationController::popViewController(bool animated) {
    if (viewControllers().size() < 2) {
        return nullptr;
    }
    std::vector<Ptr> stack = viewControllers();
    Ptr popped = stack.back();
    stack.pop_back();
    changeStack(std::move(stack), animated);
    return popped;
}

std::vector<NavigationController::Ptr>
NavigationController::popToViewController(const ViewController* controller, bool animated) {
    const std::vector<Ptr> stack = viewControllers();
    auto at = std::find_if(stack.begin(), stack.end(), [&](const Ptr& p) { return p.get() == controller; });
    if (at == stack.end()) {
        return {};
    }
    // Example: stack [A, B, C] popped to A returns [B, C] and leaves [A]; popping to C returns
    // nothing and changes nothing.
    std::vector<Ptr> popped(at + 1, stack.end());
    if (!popped.empty()) {
        changeStack({stack.begin(), at + 1}, animated);
    }
    return popped;
}

std::vector<NavigationController::Ptr> NavigationController::popToRootViewController(bool animated) {
    return viewControllers().empty() ? std::vector<Ptr>{}
                                     : popToViewController(viewControllers().front().get(), animated);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    // The flag is stored even before the view loads, and the top's frame is redone because the
    // flag decides whether content goes under the bar.
    barHidden_ = hidden;
    if (bar_) {
        bar_->setHidden(hidden);
        if (Ptr top = topViewController()) {
            layoutContent(*top);
        }
    }
}

void NavigationController::changeStack(std::vector<Ptr> stack, bool animated) {
    assertMainThread();
    // Any pending transition is finished first, before the old stack is read.
    Transition::finishPending();
    const Ptr oldTop = topViewController();
    const std::vector<Ptr> old = stack_;
    std::vector<Ptr> leaving;
    // Leaving controllers are warned before anything changes; new ones are added as children at
    // once but are told of the move only at the end.
    for (const Ptr& controller : old) {
        if (!contains(stack, controller)) {
            controller->willMoveToParentViewController(nullptr);
            leaving.push_back(controller);
        }
    }
    std::vector<Ptr> added;
    for (const Ptr& controller : stack) {
        if (!contains(old, controller)) {
            addChildViewController(controller);
            added.push_back(controller);
        }
    }
    stack_ = std::move(stack);
    const Ptr newTop = topViewController();
    // The screens leaving stay children (their navigationController() answers) until the end.
    auto finishMoves = [added, leaving](NavigationController& self) {
        for (const Ptr& controller : leaving) {
            // A controller put back on the stack before the moves finish stays a child.
            if (!contains(self.stack_, controller)) {
                controller->removeFromParentViewController();
            }
        }
        for (const Ptr& controller : added) {
            controller->didMoveToParentViewController(&self);
        }
    };
    // Without a loaded view, or when the top does not change, there is no transition or appearance
    // call, and the moves finish at once.
    if (!isViewLoaded() || oldTop == newTop) {
        if (isViewLoaded()) {
            refreshBar();
        }
        finishMoves(*this);
        return;
    }
    // Appearance calls are made only while this controller is itself appearing or shown.
    const bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    if (auto watcher = delegate_.lock(); watcher && newTop) {
        watcher->navigationControllerWillShowViewController(*this, *newTop, animated);
    }
    if (newTop) {
        install(*newTop);
    }
    refreshBar();
    if (onScreen) {
        if (oldTop) {
            oldTop->beginAppearanceTransition(false, animated);
        }
        if (newTop) {
            newTop->beginAppearanceTransition(true, animated);
        }
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    Transition::start(animated, Transition::kNavigationDuration,
                      [weak, oldTop, newTop, onScreen, animated, finishMoves] {
                          auto self = std::static_pointer_cast<NavigationController>(weak.lock());
                          if (!self) {
                              return;
                          }
                          // The old top's view is removed only if that controller is not the top
                          // again and its view still sits in this view.
                          if (oldTop && oldTop != self->topViewController() &&
                              oldTop->view()->superview() == self->view()) {
                              oldTop->view()->removeFromSuperview();
                          }
                          if (onScreen) {
                              if (oldTop) {
                                  oldTop->endAppearanceTransition();
                              }
                              if (newTop) {
                                  newTop->endAppearanceTransition();
                              }
                          }
                          // Parent moves finish after the appearance calls end, and the delegate
                          // hears last.
                          finishMoves(*self);
                          if (auto watcher = self->delegate_.lock(); watcher && newTop) {
                              watcher->navigationControllerDidShowViewController(*self, *newTop, animated);
                          }
                      });
}

} // namespace ui
