#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {
class GraphicsContext;
}

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

// How a view follows its superview's size change: the flexible parts share the change in
// proportion to their current lengths.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1u << 0,
    FlexibleWidth = 1u << 1,
    FlexibleRightMargin = 1u << 2,
    FlexibleTopMargin = 1u << 3,
    FlexibleHeight = 1u << 4,
    FlexibleBottomMargin = 1u << 5,
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

// A rectangle of the retained view tree. Its frame is derived from its centre, its bounds' size and
// its transform (about the centre); its bounds' origin shifts what its subviews show (scrolling).
// Subviews are held strongly, the superview by a plain back pointer that it clears; later subviews
// lie above earlier ones.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    using Ptr = std::shared_ptr<View>;

    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry, in the superview's coordinates (frame, centre) or the view's own (bounds).
    Rect frame() const;
    // With a scaling transform the bounds take the frame's size divided by the scale.
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center) { center_ = center; }
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform) { transform_ = transform; }

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = std::clamp(alpha, 0.0, 1.0); }
    // No colour means clear.
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    bool clipsToBounds() const { return layer_.masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_.setMasksToBounds(clips); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // Shown at all: not hidden, not fully transparent, and the same for every ancestor.
    bool isVisibleInTree() const;

    // Hierarchy.
    // None while the superview is not yet (or no longer) held by a shared pointer.
    Ptr superview() const { return superview_ ? superview_->weak_from_this().lock() : nullptr; }
    View* superviewPointer() const { return superview_; }
    const std::vector<Ptr>& subviews() const { return subviews_; }
    // The subviews, in order, that may show within the area (in this view's coordinates): the
    // renderer draws these alone, testing each itself. All of them, unless the view knows where its
    // many subviews lie (a map's annotation views).
    virtual std::vector<Ptr> subviewsToDrawIn(const Rect& area) const;
    // Whether the renderer may keep the pixels the subview drew and show them again while its state
    // stays: a view that shows nothing but its layer, its picture and subviews of the same kind, no
    // text and no drawing of its own, whatever its class (a map's pins). None by default.
    virtual bool keepsPictureOf(const View&) const { return false; }
    // Adds on top; a view that has another superview leaves it first.
    void addSubview(const Ptr& view);
    void insertSubviewAt(const Ptr& view, std::size_t index);
    void insertSubviewBelow(const Ptr& view, const View* sibling);
    void insertSubviewAbove(const Ptr& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* ancestor) const;
    // This view or the first descendant (depth first, in subview order) with the tag.
    Ptr viewWithTag(int tag);
    // The window the view is in, if any.
    Window* window() const;

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    // Places the subviews; called by layoutIfNeeded when the view needs layout (after a size change
    // or setNeedsLayout). The window lays out what needs it on the next turn of the main loop.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view and its subtree now, where needed.
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // The view's own drawing, for views that paint what no view kind shows (a map's ground): the
    // renderer calls it each time it draws the window, above the background and beneath the
    // subviews, with the user space on the view's bounds, and only when the bounds reach what is
    // drawn: the drawing keeps within them. Nothing is drawn when nothing draws the window. Draws
    // nothing by default.
    virtual void draw(gfx::GraphicsContext&) const {}

    // Coordinates. A null view means the window (or the root of a tree without window).
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;
    Point pointToSuperview(Point point) const;
    Point pointFromSuperview(Point point) const;

    // The deepest visible, interactive view containing the point (in this view's coordinates).
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Gesture recognisers see the touches of this view and its subviews before the views do.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Resigns the first responder if it is this view or inside it; answers whether none is left there.
    bool endEditing(bool force);

    Responder* nextResponder() const override;
    // The controller whose root view this is.
    std::shared_ptr<ViewController> owningViewController() const { return controller_.lock(); }
    void setOwningViewController(std::weak_ptr<ViewController> controller) {
        controller_ = std::move(controller);
    }

    // Animations: the changes are applied at once; the completion runs on the main loop after the
    // delay and duration, with true.
    static constexpr double kDefaultAnimationDuration = 0.2;
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, double delay, unsigned options,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    // Animations whose completion has not run yet: what a person waits for before the next touch
    // (a sheet sliding away still covers the screen until its completion removes it).
    static int animationsInFlight();

protected:
    virtual void willMoveToSuperview(View*) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}

private:
    void detach();
    void attach(const Ptr& view, std::size_t index);
    void notifyWindowChange();
    void resizeSubviews(Size oldSize);

    Rect bounds_;
    Point center_;
    AffineTransform transform_;
    bool hidden_ = false;
    double alpha_ = 1.0;
    std::optional<Color> backgroundColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Layer layer_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool layoutPending_ = true; // this view or one below it needs layout
    View* superview_ = nullptr; // it owns this view; it clears the pointer when it goes
    std::vector<Ptr> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<ViewController> controller_;
};

} // namespace ui
