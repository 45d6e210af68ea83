#pragma once

#include "platform/ui/View.h"

#include <vector>

namespace ui {

class PanGestureRecognizer;
class ScrollView;

// Optional operations; each does nothing by default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

// A view whose bounds' origin (the content offset) moves over a larger content. A drag of at least
// 10 points scrolls it (within the content and its insets); a drag that ends fast is a flick
// (willDecelerate), which settles at once here. With alwaysBounceVertical (and bounces) the top
// edge can be pulled down past the content by half the drag, and the content goes back to its edge
// once the drag ends (after the delegate and observers heard of it, so that they can move the
// inset first). Observers hear what the delegate hears, for helpers such as a pull-to-refresh header.
// It clips its content to its bounds (setClipsToBounds(false) lets it show beyond them).
class ScrollView : public View {
public:
    static constexpr double kFlickSpeed = 250; // points per second

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isDragging() const { return dragging_; }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    PanGestureRecognizer& panGestureRecognizer() { return *pan_; }
    // Told of scrolls and drags as the delegate is; an observer that is gone is dropped.
    void addScrollObserver(std::weak_ptr<ScrollViewDelegate> observer);

    // The furthest offsets the content allows.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

protected:
    // For subclasses that keep their own delegate (a table's delegate is also its scroll delegate).
    virtual ScrollViewDelegate* scrollDelegate() const { return delegate_.lock().get(); }

private:
    void handlePan();
    template <class Event> void tellWatchers(const Event& event);

    Size contentSize_;
    EdgeInsets contentInset_;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool bounces_ = true;
    bool paging_ = false;
    bool alwaysBounceVertical_ = false;
    bool dragging_ = false;
    Point dragStartOffset_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewDelegate>> observers_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

} // namespace ui
