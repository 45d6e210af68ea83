/*
 * Implements a screen controller's lifecycle: lazy loading of its root view, parent/child
 * containment, modal presentation and dismissal, and the state machine that turns begin/end
 * transition calls into will/did appear and disappear callbacks. Links point weakly upward
 * (parent_, presenting_) and strongly downward (children_, presented_). Presentation state is kept
 * on the containment root, and the presented view is added to the host's window. With the
 * full-screen style, the host's view leaves the window once the transition ends and is put back at
 * its old index on dismissal. Present and dismiss both do their final bookkeeping in the
 * Transition completion.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <iostream>

namespace ui {

ViewController::ViewController() = default;

// Clears each child's weak parent link, so that no child keeps this controller as its parent.
ViewController::~ViewController() {
    for (const Ptr& child : children_) {
        child->parent_.reset();
    }
}

const View::Ptr& ViewController::view() {
    assertMainThread();
    if (!view_) {
        loadView();
        // A subclass loadView may leave view_ unset; the qualified call then runs the base
        // version, so viewDidLoad always has a view.
        if (!view_) {
            ViewController::loadView();
        }
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(View::Ptr view) {
    // The outgoing view gets an empty owner before the new view is pointed back at this
    // controller.
    if (view_) {
        view_->setOwningViewController({});
    }
    view_ = std::move(view);
    if (view_) {
        view_->setOwningViewController(weak_from_this());
    }
}

void ViewController::loadView() {
    auto plain = std::make_shared<View>(Screen::shared().bounds());
    plain->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(std::move(plain));
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem_.setTitle(title_);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Starts at the parent, not at this controller, and returns null once the walk passes the
    // root.
    for (Ptr at = parent_.lock(); at; at = at->parent_.lock()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(at)) {
            return navigation;
        }
    }
    return nullptr;
}

void ViewController::addChildViewController(const Ptr& child) {
    assertMainThread();
    // Null, self-adoption and re-adding a current child do nothing, so repeated calls add no
    // duplicate entry.
    if (!child || child.get() == this || child->parent_.lock().get() == this) {
        return;
    }
    // A child of another parent is first taken from it, with the willMove(nullptr) that
    // removeFromParentViewController expects from its caller.
    if (auto old = child->parent_.lock()) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
    assertMainThread();
    auto parent = parent_.lock();
    if (!parent) {
        return;
    }
    // The strong reference keeps this controller alive while it is erased, since the parent's
    // entry may be its last owner.
    const Ptr keep = shared_from_this();
    std::erase(parent->children_, keep);
    parent_.reset();
    // Sent after the links are cut, so the callback already sees no parent.
    didMoveToParentViewController(nullptr);
}

ViewController* ViewController::containmentRoot() {
    ViewController* at = this;
    // Presentation state is read and written only on this root, which is why the getters below ask
    // it.
    while (auto parent = at->parent_.lock()) {
        at = parent.get();
    }
    return at;
}

const ViewController* ViewController::containmentRoot() const {
    return const_cast<ViewController*>(this)->containmentRoot();
}

ViewController::Ptr ViewController::presentedViewController() const {
    return containmentRoot()->presented_;
}

ViewController::Ptr ViewController::presentingViewController() const {
    return containmentRoot()->presenting_.lock();
}

void ViewController::presentViewController(const Ptr& controller, bool animated,
                                           std::function<void()> completion) {
    assertMainThread();
    ViewController* host = containmentRoot();
    if (!controller || controller->parent_.lock() || controller->presenting_.lock() ||
        controller.get() == host) {
        std::cerr << "quorvane: a controller that is a child or already presented cannot be presented\n";
        return;
    }
    if (host->presented_) {
        std::cerr << "quorvane: a controller can present only one controller at a time\n";
        return;
    }
    // An unloaded view cannot be in a window, so the host's view is not loaded just to check.
    Window* window = host->isViewLoaded() ? host->view_->window() : nullptr;
    if (!window) {
        std::cerr << "quorvane: a controller whose view is not in a window cannot present\n";
        return;
    }
    Transition::finishPending();
    const Ptr hostPtr = host->shared_from_this();
    // The links are set before anything animates, so presentedViewController answers at once and a
    // second present is refused during the animation.
    host->presented_ = controller;
    controller->presenting_ = hostPtr;
    const View::Ptr& shown = controller->view();
    shown->setFrame(window->bounds());
    shown->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    window->addSubview(shown);
    // Only FullScreen makes the host disappear; with OverFullScreen the host stays appeared
    // beneath and gets no events.
    const bool covers = controller->modalStyle_ == ModalPresentationStyle::FullScreen;
    controller->beginAppearanceTransition(true, animated);
    if (covers) {
        host->beginAppearanceTransition(false, animated);
    }
    // The lambda holds strong pointers, so both controllers live until it runs. The host view
    // leaves only if this controller is still the one presented. Its index among its siblings is
    // saved for dismissal, e.g. 0 when it was the window's first subview.
    Transition::start(animated, Transition::kModalDuration, [hostPtr, controller, covers, completion] {
        controller->endAppearanceTransition();
        if (covers && hostPtr->presented_ == controller) {
            if (View::Ptr parent = hostPtr->view_->superview()) {
                const auto& siblings = parent->subviews();
                hostPtr->coveredViewIndex_ = static_cast<std::size_t>(
                    std::find(siblings.begin(), siblings.end(), hostPtr->view_) - siblings.begin());
            }
            hostPtr->view_->removeFromSuperview();
            hostPtr->endAppearanceTransition();
        }
        if (completion) {
            completion();
        }
    });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    assertMainThread();
    ViewController* root = containmentRoot();
    // If the root presents something, that is dismissed; otherwise the root dismisses itself
    // through its presenter.
    Ptr host = root->presented_ ? root->shared_from_this() : root->presenting_.lock();
    if (!host || !host->presented_) {
        return;
    }
    Transition::finishPending();
    const Ptr presented = host->presented_;
    // A chain unwinds from the top: whatever the presented controller presents goes first, without
    // animation.
    if (presented->presented_) {
        presented->dismissViewController(false);
    }
    const bool covers = presented->modalStyle_ == ModalPresentationStyle::FullScreen;
    // The covered host view is put back before the animation, so it shows beneath. The saved index
    // is clamped: saved 3 with 2 subviews inserts at 2.
    if (covers && !host->view_->superview()) {
        if (View::Ptr parent = presented->view()->superview()) {
            parent->insertSubviewAt(host->view_,
                                    std::min(host->coveredViewIndex_, parent->subviews().size()));
            host->view_->setFrame(parent->bounds());
        }
    }
    presented->beginAppearanceTransition(false, animated);
    if (covers) {
        host->beginAppearanceTransition(true, animated);
    }
    Transition::start(animated, Transition::kModalDuration, [host, presented, covers, completion] {
        presented->view()->removeFromSuperview();
        presented->endAppearanceTransition();
        if (covers) {
            host->endAppearanceTransition();
        }
        // presented_ is cleared only if no newer presentation replaced it, and only now, so the
        // getters still answer during the animation.
        if (host->presented_ == presented) {
            host->presented_.reset();
        }
        presented->presenting_.reset();
        if (completion) {
            completion();
        }
    });
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated begin in the same direction is ignored, so nested callers cannot send a second
    // will-event; a begin in the opposite direction is accepted.
    if (appearing) {
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) {
            return;
        }
        // Appearing loads the view first, so viewWillAppear can rely on it.
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) {
            return;
        }
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Children hear the will-event after this controller.
    for (const Ptr& child : childrenForAppearance()) {
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // An end without a begin does nothing and reaches no child, which keeps did-events paired
        // with will-events.
        return;
    }
    for (const Ptr& child : childrenForAppearance()) {
        child->endAppearanceTransition();
    }
}

Responder* ViewController::nextResponder() const {
    // An unloaded view gives no next responder rather than being loaded here.
    return view_ ? view_->superviewPointer() : nullptr;
}

} // namespace ui
