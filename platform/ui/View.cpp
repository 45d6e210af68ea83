/*
 * Implements the view tree. Geometry comes from centre, bounds and transform, and conversions walk
 * the superview pointers up to the root and back down. Hierarchy edits fire the will/did hooks in
 * a fixed order, then notify the moved subtree when its window changes. A bounds size change
 * autoresizes the subviews and asks for layout. Two layout flags let layoutIfNeeded skip branches
 * with nothing to do. Hit testing tries the topmost subview first. Animations apply their changes
 * at once and count the completions still waiting on timers.
 */
#include "platform/ui/View.h"

#include "platform/core/Timer.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ui {

namespace {

// One axis of the autoresizing rule: the flexible parts among (leading margin, length, trailing
// margin) take the change in proportion to their current lengths, or equally when all are zero.
void resizeAxis(double& position, double& length, double oldTotal, double newTotal, bool flexLead,
                bool flexLength, bool flexTrail) {
    const double delta = newTotal - oldTotal;
    if (delta == 0 || !(flexLead || flexLength || flexTrail)) {
        return;
    }
    const double lead = position;
    const double trail = oldTotal - position - length;
    // Negative lengths (a view hanging outside its superview) weigh zero rather than pulling the
    // other way.
    double weightLead = flexLead ? std::max(lead, 0.0) : 0;
    double weightLength = flexLength ? std::max(length, 0.0) : 0;
    double weightTrail = flexTrail ? std::max(trail, 0.0) : 0;
    double total = weightLead + weightLength + weightTrail;
    // When every flexible part is zero long, bool-to-double conversion gives each flexible part a
    // weight of 1, so they share the change equally.
    if (total <= 0) {
        weightLead = flexLead;
        weightLength = flexLength;
        weightTrail = flexTrail;
        total = weightLead + weightLength + weightTrail;
    }
    // Example: old total 100, position 10, length 80, flexible leading and trailing margins, new
    // total 120: weights 10, 0 and 10, so position becomes 20, length stays 80, and the trailing
    // margin grows to 20 implicitly.
    position += delta * weightLead / total;
    length += delta * weightLength / total;
}

// Animations whose completion is still to run; main thread only, as animations are.
int completionsPending = 0;

} // namespace

View::View() = default;

View::View(const Rect& frame) {
    // Sets the centre from the frame and the bounds size from its size, leaving the bounds origin
    // at zero.
    View::setFrame(frame);
}

View::~View() {
    // Subviews can outlive this view through other shared pointers, so their back pointers must
    // not dangle.
    for (const Ptr& subview : subviews_) {
        subview->superview_ = nullptr;
    }
    for (const auto& recognizer : recognizers_) {
        recognizer->setView(nullptr);
    }
}

Rect View::frame() const {
    // The bounds are placed around the origin so the transform acts about the centre. Example:
    // bounds 100×40 and centre (50, 20) with identity give frame (0, 0, 100, 40).
    const Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    const Rect transformed = transform_.isIdentity() ? local : transform_.apply(local);
    return transformed.offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    Size size = bounds_.size;
    // Only the identity or a pure axis scale lets the bounds size be recovered. With rotation or
    // shear the size stays and only the centre moves. Example: x scale 2 and frame width 200 give
    // bounds width 100.
    if (transform_.isIdentity()) {
        size = frame.size;
    } else if (transform_.b == 0 && transform_.c == 0 && transform_.a != 0 && transform_.d != 0) {
        size = {frame.width() / std::abs(transform_.a), frame.height() / std::abs(transform_.d)};
    }
    center_ = frame.center();
    setBounds({bounds_.origin, size});
}

void View::setBounds(const Rect& bounds) {
    const Size oldSize = bounds_.size;
    bounds_ = bounds;
    // Only a size change resizes subviews and asks for layout; moving the origin (scrolling) does
    // neither.
    if (oldSize != bounds.size) {
        resizeSubviews(oldSize);
        setNeedsLayout();
    }
}

void View::resizeSubviews(Size oldSize) {
    if (!autoresizesSubviews_) {
        return;
    }
    // Iterates over a copy, because a child's setFrame override may change this view's subviews.
    const std::vector<Ptr> children = subviews_;
    for (const Ptr& child : children) {
        const unsigned mask = child->autoresizingMask_;
        if (mask == AutoresizingNone) {
            continue;
        }
        // Works in this view's coordinates: the child's frame against the old and new bounds
        // sizes.
        Rect frame = child->frame();
        resizeAxis(frame.origin.x, frame.size.width, oldSize.width, bounds_.width(),
                   mask & FlexibleLeftMargin, mask & FlexibleWidth, mask & FlexibleRightMargin);
        resizeAxis(frame.origin.y, frame.size.height, oldSize.height, bounds_.height(),
                   mask & FlexibleTopMargin, mask & FlexibleHeight, mask & FlexibleBottomMargin);
        child->setFrame(frame);
    }
}

bool View::isVisibleInTree() const {
    for (const View* view = this; view; view = view->superview_) {
        // An alpha at or below 0.01 counts as invisible, the same threshold hitTest uses.
        if (view->hidden_ || view->alpha_ <= 0.01) {
            return false;
        }
    }
    return true;
}

void View::addSubview(const Ptr& view) {
    insertSubviewAt(view, subviews_.size());
}

void View::insertSubviewAt(const Ptr& view, std::size_t index) {
    assertMainThread();
    // isDescendantOf(view) is true when view is this one or an ancestor, so adding it would form a
    // cycle; release builds just return.
    if (!view || view.get() == this || isDescendantOf(view.get())) {
        assert(!"a view cannot contain itself or an ancestor");
        return;
    }
    // Reordering within the same superview fires no hooks. The index counts positions before
    // removal, so it shifts down once the view is erased. Example: [A, B, C] with A moved to 3
    // erases to [B, C], then inserts at 2, giving [B, C, A].
    if (view->superview_ == this) {
        auto at = std::find(subviews_.begin(), subviews_.end(), view);
        const auto oldIndex = static_cast<std::size_t>(at - subviews_.begin());
        subviews_.erase(at);
        if (index > oldIndex) {
            --index;
        }
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                         view);
        return;
    }
    attach(view, index);
}

void View::insertSubviewBelow(const Ptr& view, const View* sibling) {
    auto at =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& p) { return p.get() == sibling; });
    // A sibling not found gives the end index, so the view goes on top.
    insertSubviewAt(view, static_cast<std::size_t>(at - subviews_.begin()));
}

void View::insertSubviewAbove(const Ptr& view, const View* sibling) {
    auto at =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& p) { return p.get() == sibling; });
    insertSubviewAt(view, at == subviews_.end() ? subviews_.size()
                                                : static_cast<std::size_t>(at - subviews_.begin()) + 1);
}

void View::attach(const Ptr& view, std::size_t index) {
    const Ptr keep = view; // removing from the old superview must not release it
    // Captured before the move so the window-change notification runs only when the window
    // actually differs.
    Window* oldWindow = view->window();
    // Order: the view's will-move hook, then the old parent's will-remove while the view is still
    // its child, then the reparenting, then did-move and did-add once superview_ points here.
    view->willMoveToSuperview(this);
    if (View* old = view->superview_) {
        old->willRemoveSubview(view.get());
        std::erase(old->subviews_, view);
    }
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     view);
    view->superview_ = this;
    view->didMoveToSuperview();
    didAddSubview(view.get());
    if (view->window() != oldWindow) {
        view->notifyWindowChange();
    }
    // Also marks every ancestor, so the new subtree is laid out on the next pass.
    view->setNeedsLayout();
}

void View::removeFromSuperview() {
    assertMainThread();
    View* parent = superview_;
    if (!parent) {
        return;
    }
    const Ptr keep = shared_from_this();
    Window* oldWindow = window();
    // Editing inside the subtree ends before it leaves a window.
    if (oldWindow && Responder::currentFirstResponder()) {
        endEditing(true);
    }
    willMoveToSuperview(nullptr);
    parent->willRemoveSubview(this);
    // Looked for from the end: views removed in turn usually leave from there.
    auto& siblings = parent->subviews_;
    if (const auto at = std::find(siblings.rbegin(), siblings.rend(), keep); at != siblings.rend()) {
        // std::next(at).base() is the forward iterator to the same element the reverse iterator
        // points at.
        siblings.erase(std::next(at).base());
    }
    superview_ = nullptr;
    didMoveToSuperview();
    if (oldWindow) {
        notifyWindowChange();
    }
}

void View::notifyWindowChange() {
    didMoveToWindow();
    // The copy protects the walk from didMoveToWindow overrides that change the subviews.
    const std::vector<Ptr> children = subviews_;
    for (const Ptr& child : children) {
        child->notifyWindowChange();
    }
}

void View::bringSubviewToFront(const View* view) {
    auto at = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& p) { return p.get() == view; });
    if (at != subviews_.end()) {
        // Moves the view to the end (topmost); the others keep their order.
        std::rotate(at, at + 1, subviews_.end());
    }
}

void View::sendSubviewToBack(const View* view) {
    auto at = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& p) { return p.get() == view; });
    if (at != subviews_.end()) {
        // Moves the view to the front (bottommost); the others keep their order.
        std::rotate(subviews_.begin(), at, at + 1);
    }
}

bool View::isDescendantOf(const View* ancestor) const {
    // Counts this view itself as its own descendant.
    for (const View* view = this; view; view = view->superview_) {
        if (view == ancestor) {
            return true;
        }
    }
    return false;
}

View::Ptr View::viewWithTag(int tag) {
    if (tag_ == tag) {
        return shared_from_this();
    }
    for (const Ptr& child : subviews_) {
        if (Ptr found = child->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

Window* View::window() const {
    const View* top = this;
    while (top->superview_) {
        top = top->superview_;
    }
    // The root is a Window only when the tree is in one; otherwise the cast gives null.
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    // Every view above learns that something below it waits, so that a layout pass visits only
    // the branches that lead there (a map's thousands of pins are not walked at every frame).
    layoutPending_ = true;
    // Stops at the first ancestor already marked, relying on its own ancestors having been marked
    // when it was.
    for (View* above = superview_; above && !above->layoutPending_; above = above->superview_) {
        above->layoutPending_ = true;
    }
    // Outside a window nothing is scheduled; the flags wait for an explicit layoutIfNeeded or for
    // attach to mark the view again.
    if (Window* host = window()) {
        host->scheduleLayout();
    }
}

void View::layoutIfNeeded() {
    if (!layoutPending_) {
        return;
    }
    // Cleared before layoutSubviews, so a setNeedsLayout made during layout marks the branch again
    // for a later pass.
    layoutPending_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    // layoutSubviews may add or remove subviews, hence the copy.
    const std::vector<Ptr> children = subviews_;
    for (const Ptr& child : children) {
        child->layoutIfNeeded();
    }
}

std::vector<View::Ptr> View::subviewsToDrawIn(const Rect&) const {
    return subviews_;
}

Size View::sizeThatFits(Size) const {
    return bounds_.size;
}

void View::sizeToFit() {
    const Rect old = frame();
    const Size fitted = sizeThatFits(old.size);
    // The frame's origin stays; only its size changes.
    setFrame({old.origin, fitted});
}

Point View::pointToSuperview(Point p) const {
    // Example: bounds (0, 0, 100, 40) and centre (150, 70) map (10, 10) to local (-40, -10), then
    // to (110, 60). A bounds origin shifts every point the other way.
    const Point local{p.x - bounds_.x() - bounds_.width() / 2, p.y - bounds_.y() - bounds_.height() / 2};
    const Point moved = transform_.isIdentity() ? local : transform_.apply(local);
    return {moved.x + center_.x, moved.y + center_.y};
}

Point View::pointFromSuperview(Point p) const {
    Point local{p.x - center_.x, p.y - center_.y};
    if (!transform_.isIdentity()) {
        const auto inverse = transform_.inverted();
        // A transform with no inverse (zero scale) maps every point to the bounds' centre.
        local = inverse ? inverse->apply(local) : Point{0, 0};
    }
    return {local.x + bounds_.x() + bounds_.width() / 2, local.y + bounds_.y() + bounds_.height() / 2};
}

Point View::convertPointToView(Point point, const View* view) const {
    Point p = point;
    const View* at = this;
    while (at->superview_) {
        // Reaching the target on the way up returns at once; otherwise the point ends in root
        // coordinates.
        if (at == view) {
            return p;
        }
        p = at->pointToSuperview(p);
        at = at->superview_;
    }
    if (!view || view == at) {
        return p;
    }
    // The target converts from root coordinates, treating the point as lying in the root of its
    // own tree.
    return view->convertPointFromView(p, nullptr);
}

Point View::convertPointFromView(Point point, const View* view) const {
    const Point inRoot = view ? view->convertPointToView(point, nullptr) : point;
    std::vector<const View*> chain;
    // The root is left out: its coordinates are the starting space, and the conversion applies
    // from its child downward.
    for (const View* at = this; at->superview_; at = at->superview_) {
        chain.push_back(at);
    }
    Point p = inRoot;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = (*it)->pointFromSuperview(p);
    }
    return p;
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    const Point a = convertPointToView({rect.minX(), rect.minY()}, view);
    const Point b = convertPointToView({rect.maxX(), rect.maxY()}, view);
    // Only the min and max corners are mapped; min and abs keep the rectangle well formed when a
    // flip swaps them.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    const Point a = convertPointFromView({rect.minX(), rect.minY()}, view);
    const Point b = convertPointFromView({rect.maxX(), rect.maxY()}, view);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool View::pointInside(Point point) const {
    return bounds_.contains(point);
}

View* View::hitTest(Point point) {
    // The view's own bounds are checked first, so parts of subviews lying outside them cannot be
    // hit.
    if (hidden_ || !userInteractionEnabled_ || alpha_ <= 0.01 || !pointInside(point)) {
        return nullptr;
    }
    // From the last subview down, so the topmost view that takes the point wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (View* hit = (*it)->hitTest((*it)->pointFromSuperview(point))) {
            return hit;
        }
    }
    return this;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    // Adding a recogniser already here does nothing; one attached to another view leaves it first.
    if (!recognizer ||
        std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) {
        return;
    }
    if (View* old = recognizer->view()) {
        old->removeGestureRecognizer(recognizer.get());
    }
    recognizers_.push_back(recognizer);
    recognizer->setView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    std::erase_if(recognizers_, [&](const std::shared_ptr<GestureRecognizer>& held) {
        if (held.get() != recognizer) {
            return false;
        }
        // Detached inside the predicate, while the shared pointer still holds the recogniser.
        held->setView(nullptr);
        return true;
    });
}

bool View::endEditing(bool) {
    Responder* first = Responder::currentFirstResponder();
    auto* firstView = dynamic_cast<View*>(first);
    if (firstView && firstView->isDescendantOf(this)) {
        // Answers whatever resignFirstResponder returns; the force flag is not consulted.
        return firstView->resignFirstResponder();
    }
    return true;
}

Responder* View::nextResponder() const {
    // A controller's root view passes events to the controller before its superview.
    if (auto controller = controller_.lock()) {
        return controller.get();
    }
    return superview_;
}

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    animate(duration, 0, 0, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    assertMainThread();
    ViewAnimation::record({duration, delay, options});
    if (animations) {
        animations();
    }
    if (completion) {
        // Only animations with a completion are counted.
        ++completionsPending;
        // Fires after delay plus duration, with negative values taken as zero. Example: 0.3 s with
        // a 0.1 s delay fires after 0.4 s, always passing true.
        core::Timer::scheduledTimer(std::max(0.0, duration) + std::max(0.0, delay), false,
                                    [completion = std::move(completion)](core::Timer&) {
                                        --completionsPending;
                                        completion(true);
                                    });
    }
}

int View::animationsInFlight() {
    return completionsPending;
}

} // namespace ui
